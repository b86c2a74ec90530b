#pragma once
// The one path by which a database reaches the device. Every writer ends here
// (DbEditBuffer::Commit, init), so a step every written database needs (a
// checksum over the final bytes) is added here once.
#include "db/DbFileAccess.h"

#include <QByteArray>
#include <QString>

namespace tldb {

// What the commit may replace; it is refused when the path names anything else.
struct ReplacedDatabase {
    enum class Kind {
        Loaded,   // the file the edit was made on, still unchanged (`identity`)
        Nothing,  // no file: the database is created, never put over another
        Anything  // whatever is there (a copy to another path)
    };
    Kind kind = Kind::Anything;
    FileIdentity identity;

    static ReplacedDatabase LoadedFile(const FileIdentity& identity) {
        return {Kind::Loaded, identity};
    }
    static ReplacedDatabase NoFile() { return {Kind::Nothing, {}}; }
    static ReplacedDatabase AnyFile() { return {Kind::Anything, {}}; }
};

// Writes `bytes` as `dbFile` through the atomic replacement. Just before the
// rename the file at `dbFile` is compared with `replaced`: a database another
// program replaced, changed or deleted since it was loaded is not overwritten
// (DbError::Io, "changed since it was read"), nor is an existing one when
// none was expected ("already exists"). Throws DbError::Io; the file is then
// as it was.
void CommitDatabase(const QString& dbFile, const QByteArray& bytes,
                    const ReplacedDatabase& replaced);

}  // namespace tldb

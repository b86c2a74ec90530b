#include "db/DatabaseCommit.h"

#include "db/AtomicFileWrite.h"

namespace tldb {
namespace {

// Why the file at `dbFile` is not the one the commit may replace; empty when it is.
QString Mismatch(const QString& dbFile, const ReplacedDatabase& replaced) {
    if (replaced.kind != ReplacedDatabase::Kind::Loaded) return {};
    const std::optional<FileIdentity> now = IdentityOfFile(dbFile);
    if (!now) return QStringLiteral("the database was deleted since it was read; nothing written");
    if (*now != replaced.identity) {
        return QStringLiteral(
            "the database changed since it was read (another program wrote or replaced it); "
            "nothing written");
    }
    return {};
}

}  // namespace

void CommitDatabase(const QString& dbFile, const QByteArray& bytes,
                    const ReplacedDatabase& replaced) {
    platform::ReplaceOptions options;
    options.keepExisting = replaced.kind == ReplacedDatabase::Kind::Nothing;
    options.beforeRename = [&] { return Mismatch(dbFile, replaced); };
    tldb::WriteFileAtomically(dbFile, bytes, options);
}

}  // namespace tldb

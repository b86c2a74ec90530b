#pragma once
#include "db/ByteView.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace tldb {

// Largest database the engine loads (the largest real ones are about 60 MB).
constexpr qint64 kMaxDatabaseBytes = qint64(1) << 30;

// Which file a path named when it was read: a commit replaces the database
// only when the path still names the file its edit was made on.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file `path` names now; none when it names nothing.
std::optional<FileIdentity> IdentityOfFile(const QString& path);

// Reads the whole database file in one read and closes it again; the array
// has spare capacity for the inserts of an edit. Only a regular file is read
// (it is opened without blocking, so a FIFO in its place cannot hang the
// program). Throws DbError::Io when it cannot be opened or read completely
// or is no regular file, DbError::Damaged when it is larger than
// kMaxDatabaseBytes. `identity`, when given, receives the file's identity.
QByteArray ReadDbFile(const QString& dbFile, FileIdentity* identity = nullptr);

// The same for the readers, which only look: the bytes live in memory that the
// kernel may back with huge pages, which halves the cost of reading a large
// database (most of it is otherwise spent faulting in 4 kB pages).
class DbFileBytes {
public:
    static DbFileBytes Read(const QString& dbFile);
    ByteView View() const { return ByteView(data_.get(), size_); }

private:
    struct Free {
        void operator()(char* data) const;
    };
    std::unique_ptr<char, Free> data_;
    qint64 size_ = 0;
};

}  // namespace tldb

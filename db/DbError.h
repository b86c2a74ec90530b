#pragma once
#include <QString>

#include <new>
#include <stdexcept>
#include <utility>

namespace tldb {

enum class DbErrorKind {
    Io,               // the operating system refused: open, read, write, sync, rename
    Damaged,          // the bytes do not form a database we can walk safely
    InvalidArgument,  // a caller passed something unusable (a position outside the buffer, ...)
    Busy,             // another writer held the device's writer lock for longer than we wait
};

// The one error type of the database engine. It is thrown inside the engine and
// turned into a DbStatus at its edge (the functions the window program and the
// command-line tool call), so no exception crosses into the callers.
class DbError : public std::runtime_error {
public:
    DbError(DbErrorKind kind, const QString& message, qint64 offset = -1);

    // "damaged database at offset 1234 (0x4d2): <what>"
    static DbError Damaged(qint64 offset, const QString& what);
    static DbError Io(const QString& path, const QString& what);
    static DbError InvalidArgument(const QString& what);
    static DbError Busy(const QString& path, const QString& what);

    DbErrorKind kind() const { return kind_; }
    // The file offset the message names, or -1 when none applies.
    qint64 offset() const { return offset_; }
    const QString& message() const { return message_; }

private:
    DbErrorKind kind_;
    QString message_;
    qint64 offset_;
};

// The result of an engine operation at its edge.
struct DbStatus {
    bool ok = true;
    DbErrorKind kind = DbErrorKind::Io;
    QString message;  // English detail for the log or the standard error box
    qint64 offset = -1;

    explicit operator bool() const { return ok; }
    static DbStatus Ok() { return {}; }
    static DbStatus FromError(const DbError& error);
};

// Runs `work` and turns a DbError (or an allocation failure) into a DbStatus.
template <typename Work>
DbStatus CatchDbError(Work&& work) {
    try {
        std::forward<Work>(work)();
        return DbStatus::Ok();
    } catch (const DbError& error) {
        return DbStatus::FromError(error);
    } catch (const std::bad_alloc&) {
        return DbStatus::FromError(DbError(DbErrorKind::Io, QStringLiteral("out of memory")));
    }
}

}  // namespace tldb

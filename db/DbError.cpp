/*
 * Builds the engine's DbError values: each factory fixes a kind and formats a message, and
 * DbStatus::FromError copies kind, message and offset into the status returned at the engine's
 * edge.
 */
#include "db/DbError.h"

namespace tldb {

// The message is also handed to std::runtime_error as a std::string, so what() reports the same
// text.
DbError::DbError(DbErrorKind kind, const QString& message, qint64 offset)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(message), offset_(offset) {}

DbError DbError::Damaged(qint64 offset, const QString& what) {
    // The offset is formatted twice, in decimal and then in hex with no field width.
    return DbError(DbErrorKind::Damaged,
                   QStringLiteral("damaged database at offset %1 (0x%2): %3")
                       .arg(offset)
                       .arg(offset, 0, 16)
                       .arg(what),
                   offset);
}

DbError DbError::Io(const QString& path, const QString& what) {
    // Io, InvalidArgument and Busy leave the offset at its default of -1.
    return DbError(DbErrorKind::Io, QStringLiteral("%1: %2").arg(path, what));
}

DbError DbError::InvalidArgument(const QString& what) {
    return DbError(DbErrorKind::InvalidArgument, what);
}

DbError DbError::Busy(const QString& path, const QString& what) {
    return DbError(DbErrorKind::Busy, QStringLiteral("%1: %2").arg(path, what));
}

DbStatus DbStatus::FromError(const DbError& error) {
    // The status starts as Ok and is marked failed here, so it never carries ok together with an
    // error kind.
    DbStatus status;
    status.ok = false;
    status.kind = error.kind();
    status.message = error.message();
    status.offset = error.offset();
    return status;
}

}  // namespace tldb

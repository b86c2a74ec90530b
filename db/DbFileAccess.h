#pragma once
#include <QByteArray>
#include <QString>

namespace tldb {

// Largest database the engine loads (the largest real ones are about 60 MB).
constexpr qint64 kMaxDatabaseBytes = qint64(1) << 30;

// Reads the whole database file in one read and closes it again. Throws
// DbError::Io when it cannot be opened or read completely, DbError::Damaged
// when it is larger than kMaxDatabaseBytes.
QByteArray ReadDbFile(const QString& dbFile);

}  // namespace tldb

#pragma once
// Opening a database for rewriting. Every writer of the edit library loads the
// file through OpenDatabaseForWriting, so all of them refuse the same files
// and leave those untouched.
#include "db/ByteView.h"
#include "db/DbEditBuffer.h"

#include <QString>

namespace tledit {

// The 16-bit hashing-scheme field of the database header (0x30): 1 hash58,
// 2 hash72, 3 hashAB. A database carrying a checksum must have it recomputed
// after every change, which this engine cannot do yet; rewriting such a file
// would make the device treat it as empty.
constexpr qint64 kDbHashingScheme = 0x30;

// True when the header is long enough to hold the hashing-scheme field and
// that field is non-zero.
bool HasChecksum(tldb::ByteView bytes);

// Throws DbError::InvalidArgument ("database has a checksum ...") for a
// database HasChecksum accepts.
void RequireNoChecksum(tldb::ByteView bytes, const QString& dbFile);

// DbEditBuffer::Load, then RequireNoChecksum. Throws DbError.
tldb::DbEditBuffer OpenDatabaseForWriting(const QString& dbFile);

}  // namespace tledit

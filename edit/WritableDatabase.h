#pragma once
// Opening a database for rewriting. Every writer of the edit library loads the
// file through OpenDatabaseForWriting, so all of them refuse the same files
// and leave those untouched.
#include "db/ByteView.h"
#include "db/DbEditBuffer.h"

#include <QString>

namespace tledit {

// A database carrying a checksum (its hashing-scheme field, layout::
// kDbHashingScheme, is not zero) must have it recomputed after every change,
// which this engine cannot do yet; rewriting such a file would make the device
// treat it as empty.

// True when the header is long enough to hold the hashing-scheme field and
// that field is non-zero.
bool HasChecksum(tldb::ByteView bytes);

// Throws DbError::InvalidArgument ("database has a checksum ...") for a
// database HasChecksum accepts.
void RequireNoChecksum(tldb::ByteView bytes, const QString& dbFile);

// DbEditBuffer::Load, then RequireNoChecksum. Throws DbError.
tldb::DbEditBuffer OpenDatabaseForWriting(const QString& dbFile);

}  // namespace tledit

#pragma once
// Opening a database for rewriting. Every writer of the edit library loads the
// file through OpenDatabaseForWriting, so all of them hold the device's writer
// lock while they edit, refuse the same files and leave those untouched.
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

// Throws DbError::Damaged (the first problem's offset, the file untouched)
// when the structural walk of `tracklark-db check` (CheckDatabase) finds any
// structural problem (a track id used twice is none): the readers walk on over damage, a writer
// must not carry it into a new file.
void RequireSoundDatabase(tldb::ByteView bytes, const QString& dbFile);

// Takes the device's writer lock (DeviceWriteLock), then DbEditBuffer::Load,
// RequireNoChecksum and RequireSoundDatabase. The buffer holds the lock until it goes, so load,
// edit and Commit see no other writer. Throws DbError (Busy when another writer keeps the device).
tldb::DbEditBuffer OpenDatabaseForWriting(const QString& dbFile);

}  // namespace tledit

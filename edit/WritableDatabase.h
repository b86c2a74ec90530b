#pragma once
// Opening a database for rewriting. Every writer of the edit library loads the
// file through OpenDatabaseForWriting, so all of them hold the device's writer
// lock while they edit, refuse the same files and leave those untouched, keep
// the device's checksum and merge its Play Counts.
#include "db/ByteView.h"
#include "db/DbEditBuffer.h"

#include <QString>

namespace tledit {

// A database carrying a checksum (its hashing-scheme field, layout::
// kDbHashingScheme, is not zero) must have it recomputed after every change;
// rewriting it without would make the device treat it as empty.

// True when the header is long enough to hold the hashing-scheme field and
// that field is non-zero.
bool HasChecksum(tldb::ByteView bytes);

// Throws DbError::Damaged (the first problem's offset, the file untouched)
// when the structural walk of `tracklark-db check` (CheckDatabase) finds any
// structural problem (a track id used twice is none): the readers walk on over damage, a writer
// must not carry it into a new file.
void RequireSoundDatabase(tldb::ByteView bytes, const QString& dbFile);

// Refuses a database of a device whose iTunes folder or database file is a link
// leading off the device (RequireDatabaseInsideDevice); takes the device's
// writer lock (DeviceWriteLock), then DbEditBuffer::Load,
// RequireSoundDatabase and PrepareDeviceWrite (a device the writers cannot serve
// is refused, the Play Counts are merged, and every commit of the buffer
// computes the checksum the device needs). The buffer holds the lock until it
// goes, so load, edit and Commit see no other writer. Throws DbError (Busy when
// another writer keeps the device).
tldb::DbEditBuffer OpenDatabaseForWriting(const QString& dbFile);

}  // namespace tledit

#pragma once
// Deleting a playlist: in each playlist section, the first playlist that is
// neither the master playlist nor the podcast playlist (which the device
// needs) and whose title equals the given one exactly is cut
// out whole (its data chunks and items with it); the section's PlaylistCount
// drops by one, the section and the database header shrink by its size. The
// tracks stay.
#include "db/DbEditBuffer.h"
#include "db/DbError.h"

#include <QString>

namespace tledit {

// Throws DbError; returns the number of playlist chunks removed.
int DeletePlaylistIn(tldb::DbEditBuffer& buffer, const QString& title);

tldb::DbStatus DeletePlaylist(const QString& dbFile, const QString& title, int* removed = nullptr);

}  // namespace tledit

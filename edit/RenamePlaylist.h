#pragma once
// Renaming a playlist: in each playlist section, the first playlist whose
// title equals the old title exactly (letter case included; the master
// playlist is not excluded) takes the new title. The text of its title chunk
// is replaced and the chunk, the playlist, the section and the database header
// grow or shrink by the change in the text's length.
#include "db/DbEditBuffer.h"
#include "db/DbError.h"

#include <QString>

namespace tledit {

// Throws DbError; returns the number of playlists renamed (0: buffer unchanged).
// The new title is checked with RequirePlaylistTitle.
int RenamePlaylistIn(tldb::DbEditBuffer& buffer, const QString& oldTitle, const QString& newTitle);

// Loads, renames and commits atomically; the file is not rewritten when no
// playlist matches.
tldb::DbStatus RenamePlaylist(const QString& dbFile, const QString& oldTitle,
                              const QString& newTitle, int* renamed = nullptr);

}  // namespace tledit

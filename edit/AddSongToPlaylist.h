#pragma once
// Adding a song to a playlist: every playlist that is not the master playlist
// and whose title equals the given one exactly receives the track id, placed
// by the renumbering pass (ItemRef = id + 2, PlaylistItems.h) with a new
// 120-byte item at its end. Playlists are taken in file order; the first one
// that already holds the id ends the operation there (the playlists before it
// keep their new item, the later ones are not looked at).
#include "db/DbEditBuffer.h"
#include "db/DbError.h"

#include <QString>
#include <QStringList>

namespace tledit {

// Throws DbError; returns the number of playlists that received the id. An
// empty title receives nothing.
int AddSongToPlaylistIn(tldb::DbEditBuffer& buffer, const QString& title, quint32 trackId);

tldb::DbStatus AddSongToPlaylist(const QString& dbFile, const QString& title,
                                 const QString& trackIdText);

// One insertion per id, in the order given, committed once. `received`, when
// given, gets the number of playlists that received each id.
tldb::DbStatus AddSongsToPlaylist(const QString& dbFile, const QString& title,
                                  const QStringList& trackIdTexts,
                                  std::vector<int>* received = nullptr);

}  // namespace tledit

#pragma once
// Adding songs to a playlist: every ordinary playlist (not the master, not the
// podcast playlist) whose title equals the given one exactly receives the
// track id, placed by the renumbering pass (ItemRef = id + 2,
// PlaylistItems.h) with a new 120-byte item at its end. Playlists are taken in
// file order; the first one that already holds the id ends that id's
// insertion there (the playlists before it keep their new item, the later
// ones are not looked at).
//
// Many ids are added in one pass per playlist with the same result as adding
// them one by one: the renumbering of every id is worked out on the track ids
// alone, then each playlist is patched once and its new items inserted in one
// piece.
#include "db/DbEditBuffer.h"
#include "db/DbError.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tledit {

// Throws DbError; returns the number of playlists that received the id. An
// empty title receives nothing.
int AddSongToPlaylistIn(tldb::DbEditBuffer& buffer, const QString& title, quint32 trackId);

// The same for many ids, in the order given; one count per id.
std::vector<int> AddSongsToPlaylistIn(tldb::DbEditBuffer& buffer, const QString& title,
                                      const std::vector<quint32>& trackIds);

tldb::DbStatus AddSongToPlaylist(const QString& dbFile, const QString& title,
                                 const QString& trackIdText);

// What AddSongsToPlaylist did, or why it wrote nothing.
struct PlaylistAddition {
    bool playlistFound = false;       // an ordinary playlist has the title
    std::vector<quint32> unknownIds;  // ids no track has (nothing is written then)
    std::vector<int> received;        // playlists that received each id (when written)
};

// Adds the ids, in the order given, committed once. Nothing is written when
// no ordinary playlist has the title or when any id names no track; the
// status is fine then and `addition` says why.
tldb::DbStatus AddSongsToPlaylist(const QString& dbFile, const QString& title,
                                  const QStringList& trackIdTexts,
                                  PlaylistAddition* addition = nullptr);

}  // namespace tledit

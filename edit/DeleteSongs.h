#pragma once
// Deleting songs from the database (the music files go afterwards, by
// edit/DeleteSongFiles.h, once the rewrite is committed): in a playlist view the songs leave only
// the playlists with the view's title; otherwise they leave every playlist, the master playlist
// included, and the track list.
//
// Within a playlist the song items are slots: the first (song items − d) keep
// every byte they have (ItemRef, position chunk, ...) except their TrackId,
// which becomes the next id of the keep list in order, and the last d song
// items are cut. Podcast group headers are left as they are, and an episode
// (an item linked to a group header) whose track goes is cut whole, so that no
// episode moves to another group. Items are walked by their TotalSize.
#include "db/ChunkTree.h"
#include "db/DbEditBuffer.h"
#include "db/DbError.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <vector>

namespace tledit {

struct SongDeletionView {
    bool ordinaryPlaylistShown = false;  // the songs are chosen in an ordinary playlist
    QString playlistTitle;               // that playlist's title, exactly as stored
};

struct SongDeletionSummary {
    int playlistsChanged = 0;
    quint32 itemsRemoved = 0;
    quint32 tracksRemoved = 0;
    // The Locations of the tracks removed from the track list, in file order
    // (none in a playlist view).
    QStringList removedLocations;
};

// Phases 2 to 4 on a buffer, then the library index rebuild when the track
// list changed; the caller commits. Throws DbError.
SongDeletionSummary DeleteSongsIn(tldb::DbEditBuffer& buffer,
                                  const std::vector<quint32>& deletionList,
                                  const SongDeletionView& view,
                                  const QLocale& collationLocale = QLocale());

// A track's Location text; empty when it has none. Throws DbError::Damaged.
QString LocationOf(tldb::ByteView bytes, const tldb::TrackRef& track);

// The database half of deleting the selected songs: `deletionList` holds the
// track ids as decimal texts. Loads `dbFile`, edits it, commits once (nothing
// is written when nothing matched or the list is empty). An id that is not a
// decimal number refuses the whole request before the file is read. `summary`
// is filled only when the rewrite succeeded (or had nothing to write).
tldb::DbStatus DeleteSelectedSongs(const QString& dbFile, const QStringList& deletionList,
                                   const SongDeletionView& view,
                                   SongDeletionSummary* summary = nullptr);

}  // namespace tledit

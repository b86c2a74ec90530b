#pragma once
#include "db/TSongInfo.h"

#include <QStringList>

#include <memory>
#include <vector>

// The catalogue the window shows, owned by the GUI thread.
//
// The song records are shared, read-only, with the fill workers: a fill takes
// the pointer when it starts, and the GUI thread never changes a list a worker
// may hold. A re-read or a removal puts a new list in place instead of
// emptying the old one, so a worker that is still running keeps reading the
// records it started with, and the song list view keeps the rows it shows.
struct WindowCatalogue {
    using SongRecords = std::vector<tldb::TSongInfo>;

    std::shared_ptr<const SongRecords> SongList = std::make_shared<const SongRecords>();
    QStringList SongIds;            // TrackIdText of every song, file order
    QStringList FileTypeNames;      // distinct file types
    QStringList PlaylistNames;      // every playlist title, file order
    QStringList OrdinaryPlaylists;  // titles of the ordinary playlists
    QStringList PlaylistTrackIds;   // track ids of the playlist listed last, sorted
    bool OrdinaryPlaylistShown = false;

    // Empties every list (the song records by replacement).
    void Clear();
};

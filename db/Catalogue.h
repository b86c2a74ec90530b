#pragma once
#include "db/TSongInfo.h"

#include <QStringList>

#include <vector>

namespace tldb {

// The in-memory catalogue that the readers fill and the views show.
struct Catalogue {
    std::vector<TSongInfo> SongList;  // every track, in file order
    QStringList SongIds;              // TrackIdText of every track, in file order
    QStringList FileTypeNames;        // distinct file types; case-different texts count once
    QStringList PlaylistNames;        // every playlist title, master included, in file order
    QStringList OrdinaryPlaylists;    // titles of the ordinary playlists, in file order
    bool OrdinaryPlaylistShown =
        false;  // the playlist last read by ReadPlaylistTrackIds is ordinary

    void Clear();
};

}  // namespace tldb

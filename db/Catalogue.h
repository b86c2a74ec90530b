#pragma once
#include "db/TSongInfo.h"

#include <QStringList>

#include <vector>

namespace tldb {

// The in-memory catalogue the core builds from the readers and the views show.
struct Catalogue {
    std::vector<TSongInfo> SongList;  // every track, in file order
    QStringList SongIds;              // TrackIdText of every track, in file order
    QStringList FileTypeNames;        // distinct file types; case-different texts count once
    QStringList PlaylistNames;        // every playlist title, master included, in file order
    QStringList OrdinaryPlaylists;    // titles of the ordinary playlists, in file order
    QString MasterPlaylist;           // the title the master is listed under; null: none
};

}  // namespace tldb

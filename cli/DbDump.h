#pragma once
// What `tracklark-db dump` prints: the catalogue as the engine's readers see
// it, gathered from one read of the file.
#include "db/DbError.h"
#include "db/TSongInfo.h"

#include <QString>

#include <vector>

namespace tlcli {

struct DumpedPlaylist {
    QString title;
    bool master = false;    // MasterFlag set
    bool ordinary = false;  // MasterFlag 0 and at most two data chunks
    std::vector<quint32> trackIds;
};

struct DbDump {
    std::vector<DumpedPlaylist> playlists;  // ReadPlaylistTitles order
    std::vector<tldb::TSongInfo> tracks;    // ReadTrackList order
};

// Playlists come from ReadPlaylistTitles, each with the items ReadPlaylistItems
// returns for its title. That reader finds a playlist by title (the first
// match), so a title met again takes the items of its own playlist chunk,
// read from the same section as the names. The file is read once; fails when
// any reader fails.
tldb::DbStatus ReadDbDump(const QString& dbFile, DbDump& dump);

// Fails (Damaged, offset 0) when the file is shorter or longer than the total
// its header gives, or too short for a header.
tldb::DbStatus CheckDbFileLength(const QString& dbFile);

}  // namespace tlcli

#pragma once
#include "db/ByteView.h"
#include "db/DbError.h"
#include "db/DbResult.h"

#include <QString>

#include <vector>

namespace tldb {

// One playlist chunk as the command-line tool lists it.
struct PlaylistSummary {
    int sectionIndex = 0;     // 0-based among the sections
    quint32 sectionType = 0;  // 2, 3 or 5
    qint64 offset = 0;        // start of the playlist chunk
    bool hasTitle = false;
    QString title;
    quint8 masterFlag = 0;
    bool ordinary = false;  // MasterFlag 0 and at most two data chunks
    quint32 dataCount = 0;
    quint32 itemCount = 0;
};

// Every playlist of every section that holds playlists (types 2, 3, 5), in file order.
std::vector<PlaylistSummary> ReadPlaylistSummariesFrom(ByteView bytes);
DbResult<std::vector<PlaylistSummary>> ReadPlaylistSummaries(const QString& dbFile);

}  // namespace tldb

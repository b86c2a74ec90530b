#pragma once
#include "db/ByteView.h"
#include "db/DbError.h"

#include <QString>

#include <functional>
#include <vector>

// A walk over every chunk of the tree that reports each broken invariant with
// its offset instead of stopping at the first; the base of `tracklark-db check`.
namespace tldb {

enum class ChunkKind {
    DatabaseHeader,
    Section,
    TrackList,
    PlaylistList,
    OtherList,    // the list chunk of a section the engine does not interpret
    OtherMember,  // a member of such a list, walked by its TotalSize only
    Track,
    Playlist,
    DataChunk,
    Item,
};

QString ChunkKindName(ChunkKind kind);

struct ChunkVisit {
    ChunkKind kind = ChunkKind::DatabaseHeader;
    int depth = 0;  // 0 database header, 1 section, 2 list, 3 track/playlist, ...
    qint64 start = 0;
    quint32 headerSize = 0;
    quint32 sizeOrCount = 0;  // TotalSize, or the member count of a list chunk
    quint32 type = 0;         // SectionType or DataType; 0 otherwise
    quint32 trackId = 0;      // of a track or an item
};

struct DbProblem {
    qint64 offset = 0;
    QString message;
    // False for a track id used twice: the chunks are sound and the writers
    // act on the first track of the id.
    bool structural = true;
};

// Checks: chunk bounds, TotalSize sums of the header, sections, tracks and
// playlists, counts, string sizes, unique track ids, and items naming no
// track (podcast group headers excepted). Damage that makes a subtree
// unwalkable is reported once and the walk goes on with the next sibling
// where its position is still known. `visit`, when given, sees every chunk.
std::vector<DbProblem> CheckDatabase(ByteView bytes,
                                     const std::function<void(const ChunkVisit&)>& visit = {});
DbStatus CheckDatabaseFile(const QString& dbFile, std::vector<DbProblem>& problems,
                           const std::function<void(const ChunkVisit&)>& visit = {});

}  // namespace tldb

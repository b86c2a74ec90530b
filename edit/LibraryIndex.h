#pragma once
#include "db/DbEditBuffer.h"

#include <QLocale>

#include <vector>

// The library index of the master playlist: index chunks (data type 52), each
// listing every track of the track list in one sort order, and the letter
// table (type 53) that follows each of them and tells where each first letter
// starts. The firmware trusts them for its browse lists, so they must follow
// every change of the track list or of a text they sort by.
namespace tledit {

// Sort orders this system can reproduce (libgpod writes exactly these five).
// Others (iTunes' 0x1D-0x1F, 0x23, 0x24) are dropped with their letter table.
enum class IndexSortType : quint32 {
    Title = 3,     // title
    Album = 4,     // album, disc, track, title
    Artist = 5,    // artist, album, disc, track, title
    Genre = 7,     // genre, artist, album, disc, track, title
    Composer = 18  // composer, album, disc, track, title
};
bool IsReproducibleSortType(quint32 sortType);

// Rewrites every index chunk and letter table of the master playlist of each
// playlist section (types 2 and 3 after the track section) so that it lists
// exactly the tracks of the track list, by 0-based position in the track list,
// in its sort order. Texts compare by `collationLocale`'s collation, ignoring
// letter case, digits as numbers, empty texts first; disc and track numbers as
// numbers; ties keep track-list order. An index of a sort type that cannot be
// reproduced is removed together with its letter table; all index chunks are
// removed when the track list is empty (the form libgpod writes). Sizes and
// DataCount of the master and its enclosing chunks are fixed. A database
// without index chunks is left as it is.
//
// Writers that change the track list or a text an index sorts by call this as
// their last step before DbEditBuffer::Commit. Throws tldb::DbError.
void RebuildLibraryIndexes(tldb::DbEditBuffer& buffer);
void RebuildLibraryIndexes(tldb::DbEditBuffer& buffer, const QLocale& collationLocale);

// The same, after the tracks at `removedPositions` (0-based positions in the
// track list of `oldTrackCount` tracks, before the removal) left the track
// list: each index keeps its order without the removed tracks, renumbered,
// and its letter table is recounted from the letters it had, so no text is
// read or collated. An index that does not list the old track list exactly
// once, a letter table that does not cover its index, or an empty track list
// falls back to the full rebuild.
void RemoveFromLibraryIndexes(tldb::DbEditBuffer& buffer,
                              const std::vector<quint32>& removedPositions, quint32 oldTrackCount,
                              const QLocale& collationLocale = QLocale());

}  // namespace tledit

#pragma once
// The items of a playlist as the writers see them, the 120-byte item a writer
// appends, and the renumbering pass that places a new track id.
//
// Items are walked by their TotalSize, never taken to be 120 bytes. Podcast
// playlists in a section of type 3 hold group header items (flag 0x100 at
// offset 16, track id 0, a string child naming the group) and episode items
// linked to a header by its group id (item offset 32 = header offset 20). The
// writers leave both alone: they are not counted as songs, not renumbered and
// not removed as songs, and a new item never joins a group.
//
// Positions: "position k" counts the song items only, 1 for the first song
// item of the playlist. Group headers and the episodes of a group keep the
// position fields they have, and a new item's Position is the number of song
// items before it + 1. On playlists without groups (every ordinary playlist
// iTunes and libgpod write) this is the item's place among all items.
#include "db/ByteView.h"
#include "db/ChunkTree.h"
#include "db/DbEditBuffer.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace tledit {

enum class ItemRole {
    Song,         // an item the writers insert, renumber and remove
    GroupHeader,  // flag 0x100, track id 0: names a podcast group
    GroupMember,  // an episode linked to a group header of the same playlist
};

struct PlaylistItem {
    tldb::ItemChunkRef chunk;
    ItemRole role = ItemRole::Song;
    std::optional<tldb::DataChunkRef> position;  // the item's first data chunk of type 100
};

// Every item of the playlist in file order, classified. Throws DbError::Damaged.
std::vector<PlaylistItem> ReadPlaylistItems(tldb::ByteView bytes,
                                            const tldb::PlaylistRef& playlist);

// True when a song item or group member already refers to the track.
bool PlaylistHoldsTrack(const std::vector<PlaylistItem>& items, quint32 trackId);

// How a renumbered or new item's ItemRef follows its TrackId.
enum class ItemRefRule {
    TrackIdPlusTwo,  // adding songs to a playlist
    SameAsTrackId,   // a new song appended to its playlists
};

// The 8 bytes at offset 16 of the new position chunk.
enum class PositionHeaderRule {
    Zero,                  // adding songs to a playlist
    CopyFromLastPosition,  // a new song: as the last song item's position chunk has them
};

// The 120 bytes of a new item: item chunk (76) and position chunk (44).
// Offsets 16 and 28..75 of the item and 28..43 of the position chunk come from
// the playlist's last song item (zero when it has none); the group flag 0x100
// and the group link at 32 are never copied.
QByteArray BuildPlaylistItem(tldb::ByteView bytes, const std::vector<PlaylistItem>& items,
                             quint32 trackId, quint32 itemRef, quint32 position,
                             PositionHeaderRule positionRule);

struct RenumberResult {
    quint32 carried = 0;    // the track id the new item takes
    quint32 songItems = 0;  // song items walked (the new item's Position is this + 1)
};

// The pass that places `newTrackId`: carrying c (first the new id) through the
// song items in order, an item whose TrackId is greater than c takes c (and
// the ItemRef of `rule`) and c takes its former id; the item at song position
// k gets Position k. Patches in place, the file length does not change.
RenumberResult RenumberItemsForInsertion(tldb::DbEditBuffer& buffer,
                                         const std::vector<PlaylistItem>& items, quint32 newTrackId,
                                         ItemRefRule rule);

quint32 ItemRefFor(quint32 trackId, ItemRefRule rule);

// The whole insertion into one playlist of the section starting at
// `sectionStart`: unless the playlist already refers to the track (then
// nothing changes and false is returned), renumber, append the new item at the
// playlist's end, and add 120 to the playlist's, the section's and the
// database header's TotalSize and 1 to the playlist's ItemCount. Positions
// behind the playlist's end shift by 120.
bool InsertTrackIntoPlaylist(tldb::DbEditBuffer& buffer, qint64 sectionStart,
                             const tldb::PlaylistRef& playlist, quint32 trackId,
                             ItemRefRule refRule, PositionHeaderRule positionRule);

}  // namespace tledit

/*
 * Reads a playlist's items and sorts them into songs, podcast group headers and group members,
 * builds the 120-byte item a writer appends, and renumbers song items so that a new track id lands
 * in order. InsertTrackIntoPlaylist ties these together. It reads the items once and renumbers
 * them in place, which moves no bytes, so the same item list still gives valid offsets when the
 * new item is built from it. The insertion that shifts later offsets comes last.
 */
#include "edit/PlaylistItems.h"

#include "db/ChunkWriter.h"
#include "db/DbLayout.h"

#include <algorithm>
#include <set>

namespace tledit {

namespace layout = tldb::layout;

namespace {

// The link is read only when both the header and the chunk reach past its four bytes; a shorter
// item counts as having no link.
std::optional<quint32> GroupLink(tldb::ByteView bytes, const tldb::ItemChunkRef& item) {
    if (item.headerSize < layout::kItemGroupLink + 4 || item.totalSize < layout::kItemGroupLink + 4)
        return std::nullopt;
    return bytes.U32(item.start + layout::kItemGroupLink);
}

// Only group headers are skipped, so the item returned may be a group member; nullptr when the
// playlist holds nothing but headers.
const PlaylistItem* LastSongItem(const std::vector<PlaylistItem>& items) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->role != ItemRole::GroupHeader) return &*it;
    }
    return nullptr;
}

// Copies bytes [from, to) of an old chunk to the same offsets of a new one, as
// far as the old chunk holds them.
void CopyRange(tldb::ByteView bytes, qint64 oldStart, quint32 oldSize, qint64 from, qint64 to,
               tldb::ChunkWriter& writer, tldb::ChunkMark chunk) {
    // The copy is clamped to the old chunk: e.g. from 28, to 76 and an old size of 60 copy bytes
    // 28..59 only, and nothing when from is at or past the old size.
    const qint64 end = std::min<qint64>(to, oldSize);
    if (end > from) {
        writer.SetBytes(chunk, from,
                        QByteArrayView(bytes.Data(oldStart + from, end - from), end - from));
    }
}

}  // namespace

std::vector<PlaylistItem> ReadPlaylistItems(tldb::ByteView bytes,
                                            const tldb::PlaylistRef& playlist) {
    std::vector<PlaylistItem> items;
    std::set<quint32> groupIds;
    for (const tldb::ItemChunkRef& chunk : tldb::ListItems(bytes, playlist)) {
        PlaylistItem item;
        item.chunk = chunk;
        if (chunk.IsGroupHeader()) {
            item.role = ItemRole::GroupHeader;
            // All group ids are collected first, so a member can link to a header that comes after
            // it in the file.
            groupIds.insert(chunk.itemRef);
        } else {
            item.position = tldb::FindDataChunk(tldb::WalkDataChunks(bytes, chunk),
                                                layout::kColumnOrPositionType);
        }
        items.push_back(item);
    }
    // Without any header no item can be a member, so the second pass is skipped.
    if (groupIds.empty()) return items;
    for (PlaylistItem& item : items) {
        if (item.role != ItemRole::Song) continue;
        const std::optional<quint32> link = GroupLink(bytes, item.chunk);
        // A link of 0, or a link to a group not in this playlist, leaves the item a song.
        if (link && *link != 0 && groupIds.count(*link) != 0) item.role = ItemRole::GroupMember;
    }
    return items;
}

bool PlaylistHoldsTrack(const std::vector<PlaylistItem>& items, quint32 trackId) {
    return std::any_of(items.begin(), items.end(), [trackId](const PlaylistItem& item) {
        // Headers are skipped, but members count, so a track already in a podcast group is not
        // added again.
        return item.role != ItemRole::GroupHeader && item.chunk.trackId == trackId;
    });
}

quint32 ItemRefFor(quint32 trackId, ItemRefRule rule) {
    return rule == ItemRefRule::TrackIdPlusTwo ? trackId + 2 : trackId;
}

QByteArray BuildPlaylistItem(tldb::ByteView bytes, const std::vector<PlaylistItem>& items,
                             quint32 trackId, quint32 itemRef, quint32 position,
                             PositionHeaderRule positionRule) {
    tldb::ChunkWriter writer(layout::kItemWithPosition);
    const tldb::ChunkMark item = writer.Open("mhip", layout::kItemBytes);
    const tldb::ChunkMark positionChunk =
        writer.Open("mhod", layout::kDataHeaderBytes, layout::kPositionChunkBytes);
    // Without such an item nothing is copied, and only the fields set below are written.
    const PlaylistItem* last = LastSongItem(items);
    if (last) {
        const tldb::ItemChunkRef& from = last->chunk;
        // The smaller of header and total size bounds every copy, so no read runs past the old
        // item.
        const quint32 fromHeader = std::min(from.headerSize, from.totalSize);
        // The item's ids between kItemRef and kItemAddedTime are left out here; they are set
        // below.
        CopyRange(bytes, from.start, fromHeader, layout::kItemGroupFlags, layout::kItemRef, writer,
                  item);
        CopyRange(bytes, from.start, fromHeader, layout::kItemAddedTime, layout::kItemBytes, writer,
                  item);
        if (last->position) {
            const tldb::DataChunkRef& pos = *last->position;
            if (positionRule == PositionHeaderRule::CopyFromLastPosition) {
                // Under PositionHeaderRule::Zero these header bytes are not copied.
                CopyRange(bytes, pos.start, pos.totalSize, layout::kDataUnnamed,
                          layout::kDataHeaderBytes, writer, positionChunk);
            }
            // The bytes behind the Position field are copied under both rules; Position itself is
            // set below.
            CopyRange(bytes, pos.start, pos.totalSize, layout::kPosition + 4,
                      layout::kPositionChunkBytes, writer, positionChunk);
        }
        // A new song item is neither a group header nor a member of a group.
        const quint16 flags = writer.U16(item, layout::kItemGroupFlags);
        writer.SetU16(item, layout::kItemGroupFlags, quint16(flags & ~layout::kGroupHeaderFlag));
        writer.SetU32(item, layout::kItemGroupLink, 0);
    }
    // The item has one child, the position chunk opened above.
    writer.SetU32(item, layout::kItemDataCount, 1);
    writer.SetU32(item, layout::kItemRef, itemRef);
    writer.SetU32(item, layout::kItemTrackId, trackId);
    writer.SetU32(positionChunk, layout::kDataType, layout::kColumnOrPositionType);
    writer.SetU32(positionChunk, layout::kPosition, position);
    writer.Close(positionChunk);
    writer.Close(item);
    return writer.Take();
}

RenumberResult RenumberItemsForInsertion(tldb::DbEditBuffer& buffer,
                                         const std::vector<PlaylistItem>& items, quint32 newTrackId,
                                         ItemRefRule rule) {
    RenumberResult result;
    // Worked example: song items with track ids 5, 8 and 9 and a new id 7. 5 stays. 8 takes 7 and
    // carried becomes 8. 9 takes 8 and carried becomes 9. The new item gets 9 and Position 4.
    result.carried = newTrackId;
    for (const PlaylistItem& item : items) {
        if (item.role != ItemRole::Song) continue;
        ++result.songItems;
        if (result.carried < item.chunk.trackId) {
            buffer.SetU32(item.chunk.start + layout::kItemTrackId, result.carried);
            // The ItemRef follows the id the item now has, under the same rule the new item uses.
            buffer.SetU32(item.chunk.start + layout::kItemRef, ItemRefFor(result.carried, rule));
            result.carried = item.chunk.trackId;
        }
        // Position is written only when the chunk holds all four of its bytes. It is the item's
        // place among song items, starting at 1.
        if (item.position && item.position->totalSize >= layout::kPosition + 4) {
            buffer.SetU32(item.position->start + layout::kPosition, result.songItems);
        }
    }
    return result;
}

bool InsertTrackIntoPlaylist(tldb::DbEditBuffer& buffer, qint64 sectionStart,
                             const tldb::PlaylistRef& playlist, quint32 trackId,
                             ItemRefRule refRule, PositionHeaderRule positionRule) {
    const std::vector<PlaylistItem> items = ReadPlaylistItems(buffer.View(), playlist);
    if (PlaylistHoldsTrack(items, trackId)) return false;
    // The new item copies only bytes the renumbering does not touch (the ids at
    // 20 and 24 and the Position at 24 of the position chunk are its own).
    const RenumberResult placed = RenumberItemsForInsertion(buffer, items, trackId, refRule);
    // The new item takes placed.carried, the largest id the renumbering pushed out, and not
    // necessarily trackId.
    const QByteArray item =
        BuildPlaylistItem(buffer.View(), items, placed.carried, ItemRefFor(placed.carried, refRule),
                          placed.songItems + 1, positionRule);
    // The enclosing starts name the database header, the section and the playlist, whose sizes
    // grow with the inserted item.
    buffer.InsertWithin(playlist.End(), item, {0, sectionStart, playlist.start});
    buffer.AddToCount(playlist.start + layout::kPlaylistItemCount, +1);
    return true;
}

}  // namespace tledit

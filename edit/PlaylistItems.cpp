#include "edit/PlaylistItems.h"

#include "db/DbLayout.h"

#include <QtEndian>

#include <algorithm>
#include <set>

namespace tledit {

namespace layout = tldb::layout;

namespace {

// Offset 32 of an episode item: the group id of its group header (offset 20).
constexpr qint64 kItemGroupLink = 32;

std::optional<tldb::DataChunkRef> FindPositionChunk(tldb::ByteView bytes,
                                                    const tldb::ItemChunkRef& item) {
    tldb::DataChunkWalk walk = tldb::WalkDataChunks(bytes, item);
    tldb::DataChunkRef chunk;
    while (walk.Next(chunk)) {
        if (chunk.dataType == layout::kColumnOrPositionType) return chunk;
    }
    return std::nullopt;
}

std::optional<quint32> GroupLink(tldb::ByteView bytes, const tldb::ItemChunkRef& item) {
    if (item.headerSize < kItemGroupLink + 4 || item.totalSize < kItemGroupLink + 4)
        return std::nullopt;
    return bytes.U32(item.start + kItemGroupLink);
}

const PlaylistItem* LastSongItem(const std::vector<PlaylistItem>& items) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->role != ItemRole::GroupHeader) return &*it;
    }
    return nullptr;
}

void PutU32(QByteArray& bytes, qint64 pos, quint32 value) {
    qToLittleEndian(value, bytes.data() + pos);
}

// Copies bytes [from, to) of a chunk, as far as the chunk holds them.
void CopyRange(tldb::ByteView bytes, qint64 chunkStart, quint32 chunkSize, qint64 from, qint64 to,
               QByteArray& out) {
    const qint64 end = std::min<qint64>(to, chunkSize);
    if (end > from) out.replace(from, end - from, bytes.Bytes(chunkStart + from, end - from));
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
            groupIds.insert(chunk.itemRef);
        } else {
            item.position = FindPositionChunk(bytes, chunk);
        }
        items.push_back(item);
    }
    if (groupIds.empty()) return items;
    for (PlaylistItem& item : items) {
        if (item.role != ItemRole::Song) continue;
        const std::optional<quint32> link = GroupLink(bytes, item.chunk);
        if (link && *link != 0 && groupIds.count(*link) != 0) item.role = ItemRole::GroupMember;
    }
    return items;
}

bool PlaylistHoldsTrack(const std::vector<PlaylistItem>& items, quint32 trackId) {
    return std::any_of(items.begin(), items.end(), [trackId](const PlaylistItem& item) {
        return item.role != ItemRole::GroupHeader && item.chunk.trackId == trackId;
    });
}

quint32 ItemRefFor(quint32 trackId, ItemRefRule rule) {
    return rule == ItemRefRule::TrackIdPlusTwo ? trackId + 2 : trackId;
}

QByteArray BuildPlaylistItem(tldb::ByteView bytes, const std::vector<PlaylistItem>& items,
                             quint32 trackId, quint32 itemRef, quint32 position,
                             PositionHeaderRule positionRule) {
    QByteArray item(layout::kItemWithPosition, '\0');
    if (const PlaylistItem* last = LastSongItem(items)) {
        const tldb::ItemChunkRef& from = last->chunk;
        CopyRange(bytes, from.start, std::min(from.headerSize, from.totalSize), 16, 20, item);
        CopyRange(bytes, from.start, std::min(from.headerSize, from.totalSize), 28,
                  layout::kItemBytes, item);
        if (last->position) {
            const tldb::DataChunkRef& pos = *last->position;
            if (positionRule == PositionHeaderRule::CopyFromLastPosition) {
                QByteArray header(layout::kPositionChunkBytes, '\0');
                CopyRange(bytes, pos.start, pos.totalSize, 16, 24, header);
                item.replace(layout::kItemBytes + 16, 8, header.mid(16, 8));
            }
            QByteArray tail(layout::kPositionChunkBytes, '\0');
            CopyRange(bytes, pos.start, pos.totalSize, 28, layout::kPositionChunkBytes, tail);
            item.replace(layout::kItemBytes + 28, 16, tail.mid(28, 16));
        }
        // A new song item is neither a group header nor a member of a group.
        const quint16 flags =
            qFromLittleEndian<quint16>(item.constData() + layout::kItemGroupFlags);
        qToLittleEndian<quint16>(flags & ~layout::kGroupHeaderFlag,
                                 item.data() + layout::kItemGroupFlags);
        PutU32(item, kItemGroupLink, 0);
    }
    item.replace(0, 4, "mhip");
    PutU32(item, layout::kHeaderSize, layout::kItemBytes);
    PutU32(item, layout::kTotalSize, layout::kItemWithPosition);
    PutU32(item, layout::kItemDataCount, 1);
    PutU32(item, layout::kItemRef, itemRef);
    PutU32(item, layout::kItemTrackId, trackId);

    const qint64 p = layout::kItemBytes;  // the position chunk
    item.replace(p, 4, "mhod");
    PutU32(item, p + layout::kHeaderSize, layout::kDataHeaderBytes);
    PutU32(item, p + layout::kTotalSize, layout::kPositionChunkBytes);
    PutU32(item, p + layout::kDataType, layout::kColumnOrPositionType);
    PutU32(item, p + layout::kPosition, position);
    return item;
}

RenumberResult RenumberItemsForInsertion(tldb::DbEditBuffer& buffer,
                                         const std::vector<PlaylistItem>& items, quint32 newTrackId,
                                         ItemRefRule rule) {
    RenumberResult result;
    result.carried = newTrackId;
    for (const PlaylistItem& item : items) {
        if (item.role != ItemRole::Song) continue;
        ++result.songItems;
        if (result.carried < item.chunk.trackId) {
            buffer.SetU32(item.chunk.start + layout::kItemTrackId, result.carried);
            buffer.SetU32(item.chunk.start + layout::kItemRef, ItemRefFor(result.carried, rule));
            result.carried = item.chunk.trackId;
        }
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
    const QByteArray item =
        BuildPlaylistItem(buffer.View(), items, placed.carried, ItemRefFor(placed.carried, refRule),
                          placed.songItems + 1, positionRule);
    buffer.InsertWithin(playlist.End(), item, {0, sectionStart, playlist.start});
    buffer.AddToCount(playlist.start + layout::kPlaylistItemCount, +1);
    return true;
}

}  // namespace tledit

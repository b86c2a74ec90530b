/*
 * Chooses track ids for new tracks by first gathering every id in use. These are the track ids of
 * the track section and, from each playlist item, its track id; items that are not songs also add
 * their item ref and group link. It hands out the ids right above the largest when they all fit,
 * else the lowest free ids from 1 up.
 */
#include "edit/NextTrackId.h"

#include "db/ChunkTree.h"
#include "db/DbError.h"
#include "db/DbLayout.h"
#include "edit/PlaylistItems.h"
#include "edit/PlaylistSections.h"

#include <algorithm>

namespace tledit {

namespace layout = tldb::layout;

namespace {

constexpr quint32 kLastId = 0xFFFFFFFFu;
constexpr quint32 kFirstId = 1;  // 0 is a group header's "no track"

void AddItemIds(tldb::ByteView bytes, const tldb::SectionRef& section, std::vector<quint32>& ids) {
    for (const tldb::PlaylistRef& playlist : tldb::ListPlaylists(bytes, section)) {
        for (const PlaylistItem& item : ReadPlaylistItems(bytes, playlist)) {
            ids.push_back(item.chunk.trackId);
            if (item.role == ItemRole::Song) continue;  // an ordinary ItemRef is no id of its own
            ids.push_back(item.chunk.itemRef);
            // The group link is read only when the item's header is long enough to hold it.
            if (item.chunk.headerSize >= layout::kItemGroupLink + 4) {
                ids.push_back(bytes.U32(item.chunk.start + layout::kItemGroupLink));
            }
        }
    }
}

std::vector<quint32> IdsInUse(tldb::ByteView bytes) {
    const WriterSections sections = FindWriterSections(bytes);
    std::vector<quint32> ids;
    if (sections.trackSection) {
        for (const tldb::TrackRef& track : tldb::ListTracks(bytes, *sections.trackSection))
            ids.push_back(track.trackId);
    }
    for (const tldb::SectionRef& section : sections.playlistSections)
        AddItemIds(bytes, section, ids);
    return ids;
}

// The lowest ids from kFirstId up that `inUse` does not hold.
std::vector<quint32> LowestFreeIds(std::vector<quint32> inUse, std::size_t count) {
    std::sort(inUse.begin(), inUse.end());
    std::vector<quint32> free;
    auto used = std::lower_bound(inUse.begin(), inUse.end(), kFirstId);
    // The 64-bit counter lets the loop reach 0xFFFFFFFF without wrapping to 0. Example: inUse
    // {0,1,1,3} with count 2 gives 2 and 4; 0 lies below the lower bound and duplicates are
    // skipped together.
    for (quint64 id = kFirstId; id <= kLastId && free.size() < count; ++id) {
        if (used != inUse.end() && *used == id) {
            while (used != inUse.end() && *used == id)
                ++used;
            continue;
        }
        free.push_back(quint32(id));
    }
    return free;
}

}  // namespace

NewTrackIds ChooseNewTrackIds(tldb::ByteView bytes, std::size_t count) {
    NewTrackIds chosen;
    if (count == 0) return chosen;
    const std::vector<quint32> inUse = IdsInUse(bytes);
    const quint32 largest = inUse.empty() ? 0 : *std::max_element(inUse.begin(), inUse.end());
    // Widened to 64 bits so largest + count cannot wrap. Example: largest 10 and count 3 give 11,
    // 12 and 13.
    if (quint64(largest) + count <= kLastId) {
        for (std::size_t i = 0; i < count; ++i)
            chosen.ids.push_back(largest + 1 + quint32(i));
        return chosen;
    }
    chosen.ids = LowestFreeIds(inUse, count);
    chosen.aboveEveryId = false;
    // Throws when the free ids up to the limit are fewer than asked for.
    if (chosen.ids.size() < count) {
        throw tldb::DbError::InvalidArgument(
            QStringLiteral("not enough free track ids for %1 new tracks").arg(count));
    }
    return chosen;
}

quint32 NextTrackId(tldb::ByteView bytes) {
    // ChooseNewTrackIds throws instead of returning fewer ids, so front() has an id to return.
    return ChooseNewTrackIds(bytes, 1).ids.front();
}

}  // namespace tledit

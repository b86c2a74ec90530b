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

quint32 LargestItemId(tldb::ByteView bytes, const tldb::SectionRef& section) {
    quint32 largest = 0;
    for (const tldb::PlaylistRef& playlist : tldb::ListPlaylists(bytes, section)) {
        for (const PlaylistItem& item : ReadPlaylistItems(bytes, playlist)) {
            largest = std::max(largest, item.chunk.trackId);
            if (item.role == ItemRole::Song) continue;  // an ordinary ItemRef is no id of its own
            largest = std::max(largest, item.chunk.itemRef);
            if (item.chunk.headerSize >= layout::kItemGroupLink + 4) {
                largest = std::max(largest, bytes.U32(item.chunk.start + layout::kItemGroupLink));
            }
        }
    }
    return largest;
}

}  // namespace

quint32 NextTrackId(tldb::ByteView bytes) {
    const WriterSections sections = FindWriterSections(bytes);
    quint32 largest = 0;
    if (sections.trackSection) {
        for (const tldb::TrackRef& track : tldb::ListTracks(bytes, *sections.trackSection)) {
            largest = std::max(largest, track.trackId);
        }
    }
    for (const tldb::SectionRef& section : sections.playlistSections) {
        largest = std::max(largest, LargestItemId(bytes, section));
    }
    if (largest == 0xFFFFFFFFu) {
        throw tldb::DbError::InvalidArgument(
            QStringLiteral("every track id up to 4294967295 is taken"));
    }
    return largest + 1;
}

}  // namespace tledit

#include "edit/DeleteSongs.h"

#include "db/DbLayout.h"
#include "edit/DatabaseRewrite.h"
#include "edit/LibraryIndex.h"
#include "edit/PlaylistItems.h"
#include "edit/PlaylistSections.h"
#include "edit/SpliceEdits.h"
#include "edit/WriterInputs.h"
#include "edit/WriterPlaylists.h"

#include <unordered_set>

namespace tledit {

namespace layout = tldb::layout;

namespace {

using IdSet = std::unordered_set<quint32>;

bool IsTarget(const WriterPlaylist& playlist, const SongDeletionView& view) {
    if (!view.ordinaryPlaylistShown) return true;
    // The master playlist lists every track, and in a playlist view the tracks
    // stay: it never loses items there, whatever its title.
    return playlist.playlist.masterFlag != 1 && playlist.HasTitle(view.playlistTitle);
}

// Plans the removal of the deleted songs' items from one playlist; returns the
// number of items removed.
quint32 PlanPlaylist(tldb::DbEditBuffer& buffer, const WriterPlaylist& target, const IdSet& deleted,
                     SpliceEdits& edits) {
    const std::vector<PlaylistItem> items = ReadPlaylistItems(buffer.View(), target.playlist);
    std::vector<const PlaylistItem*> songItems;  // song items, in file order
    std::vector<quint32> keep;                   // their track ids that stay
    const std::vector<qint64> enclosing = {0, target.section.start, target.playlist.start};
    quint32 removed = 0;
    for (const PlaylistItem& item : items) {
        if (item.role == ItemRole::GroupHeader) continue;
        const bool goes = deleted.count(item.chunk.trackId) != 0;
        if (item.role == ItemRole::GroupMember) {
            if (goes) {
                edits.Remove(item.chunk.start, item.chunk.totalSize, enclosing);
                ++removed;
            }
            continue;
        }
        songItems.push_back(&item);
        if (!goes) keep.push_back(item.chunk.trackId);
    }
    // The first keep.size() song items take the kept ids in order; the rest are cut.
    for (std::size_t k = 0; k < songItems.size(); ++k) {
        const tldb::ItemChunkRef& slot = songItems[k]->chunk;
        if (k < keep.size()) {
            if (slot.trackId != keep[k]) buffer.SetU32(slot.start + layout::kItemTrackId, keep[k]);
        } else {
            edits.Remove(slot.start, slot.totalSize, enclosing);
            ++removed;
        }
    }
    if (removed > 0)
        buffer.AddToCount(target.playlist.start + layout::kPlaylistItemCount, -qint64(removed));
    return removed;
}

// The positions (0-based, in the track list as loaded) of the tracks planned for removal.
std::vector<quint32> PlanTracks(tldb::DbEditBuffer& buffer, const tldb::SectionRef& trackSection,
                                const IdSet& deleted, quint32& trackCount, SpliceEdits& edits) {
    std::vector<quint32> positions;
    const std::vector<tldb::TrackRef> tracks = tldb::ListTracks(buffer.View(), trackSection);
    trackCount = quint32(tracks.size());
    for (quint32 i = 0; i < tracks.size(); ++i) {
        if (deleted.count(tracks[i].trackId) == 0) continue;
        edits.Remove(tracks[i].start, tracks[i].totalSize, {0, trackSection.start});
        positions.push_back(i);
    }
    if (!positions.empty()) {
        const tldb::ListRef list = tldb::ReadSectionList(buffer.View(), trackSection);
        buffer.AddToCount(list.start + layout::kListCount, -qint64(positions.size()));
    }
    return positions;
}

}  // namespace

SongDeletionSummary DeleteSongsIn(tldb::DbEditBuffer& buffer,
                                  const std::vector<quint32>& deletionList,
                                  const SongDeletionView& view, const QLocale& collationLocale) {
    SongDeletionSummary summary;
    if (deletionList.empty()) return summary;
    const IdSet deleted(deletionList.begin(), deletionList.end());
    const WriterSections sections = FindWriterSections(buffer.View());
    if (!sections.trackSection) return summary;  // nothing a writer may touch

    // Every edit is planned on the file as loaded (patches and counts do not
    // move anything), then all cuts are made in one pass.
    SpliceEdits edits;
    for (const WriterSection& section : ListWriterPlaylists(buffer.View())) {
        for (const WriterPlaylist& playlist : section.playlists) {
            if (!IsTarget(playlist, view)) continue;
            const quint32 removed = PlanPlaylist(buffer, playlist, deleted, edits);
            summary.itemsRemoved += removed;
            if (removed > 0) ++summary.playlistsChanged;
        }
    }
    std::vector<quint32> removedPositions;
    quint32 trackCount = 0;
    if (!view.ordinaryPlaylistShown) {
        removedPositions = PlanTracks(buffer, *sections.trackSection, deleted, trackCount, edits);
    }
    summary.tracksRemoved = quint32(removedPositions.size());
    edits.ApplyTo(buffer);
    if (!removedPositions.empty())
        RemoveFromLibraryIndexes(buffer, removedPositions, trackCount, collationLocale);
    return summary;
}

tldb::DbStatus DeleteSelectedSongs(const QString& dbFile, const QStringList& deletionList,
                                   const SongDeletionView& view, SongDeletionSummary* summary) {
    std::vector<quint32> ids;
    return RewriteDatabase(
        dbFile,
        [&](tldb::DbEditBuffer& buffer) {
            const SongDeletionSummary done = DeleteSongsIn(buffer, ids, view);
            if (summary) *summary = done;
            return done.itemsRemoved > 0 || done.tracksRemoved > 0;
        },
        [&] {
            for (const QString& text : deletionList)
                ids.push_back(ParseTrackIdText(text));
        });
}

}  // namespace tledit

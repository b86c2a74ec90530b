#include "edit/DeleteSongs.h"

#include "db/DbLayout.h"
#include "edit/DatabaseRewrite.h"
#include "edit/LibraryIndex.h"
#include "edit/PlaylistItems.h"
#include "edit/PlaylistSections.h"
#include "edit/SpliceEdits.h"
#include "edit/WriterInputs.h"
#include "edit/WriterPlaylists.h"

#include "db/ChunkTree.h"

#include <optional>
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

struct PlannedTracks {
    std::vector<quint32> positions;  // 0-based, in the track list as loaded
    quint32 trackCount = 0;
    QStringList removedLocations;
};

PlannedTracks PlanTracks(tldb::DbEditBuffer& buffer, const tldb::SectionRef& trackSection,
                         const IdSet& deleted, SpliceEdits& edits) {
    PlannedTracks planned;
    const std::vector<tldb::TrackRef> tracks = tldb::ListTracks(buffer.View(), trackSection);
    planned.trackCount = quint32(tracks.size());
    for (quint32 i = 0; i < tracks.size(); ++i) {
        if (deleted.count(tracks[i].trackId) == 0) continue;
        edits.Remove(tracks[i].start, tracks[i].totalSize, {0, trackSection.start});
        planned.positions.push_back(i);
        const QString location = LocationOf(buffer.View(), tracks[i]);
        if (!location.isEmpty()) planned.removedLocations.append(location);
    }
    if (!planned.positions.empty()) {
        const tldb::ListRef list = tldb::ReadSectionList(buffer.View(), trackSection);
        buffer.AddToCount(list.start + layout::kListCount, -qint64(planned.positions.size()));
    }
    return planned;
}

}  // namespace

QString LocationOf(tldb::ByteView bytes, const tldb::TrackRef& track) {
    const std::optional<tldb::DataChunkRef> chunk =
        tldb::FindDataChunk(tldb::WalkDataChunks(bytes, track), layout::kLocationType);
    return chunk ? tldb::ReadStringText(bytes, *chunk) : QString();
}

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
    PlannedTracks tracks;
    if (!view.ordinaryPlaylistShown)
        tracks = PlanTracks(buffer, *sections.trackSection, deleted, edits);
    summary.tracksRemoved = quint32(tracks.positions.size());
    summary.removedLocations = std::move(tracks.removedLocations);
    edits.ApplyTo(buffer);
    if (!tracks.positions.empty())
        RemoveFromLibraryIndexes(buffer, tracks.positions, tracks.trackCount, collationLocale);
    return summary;
}

tldb::DbStatus DeleteSelectedSongs(const QString& dbFile, const QStringList& deletionList,
                                   const SongDeletionView& view, SongDeletionSummary* summary) {
    std::vector<quint32> ids;
    SongDeletionSummary done;
    const tldb::DbStatus status = RewriteDatabase(
        dbFile,
        [&](tldb::DbEditBuffer& buffer) {
            done = DeleteSongsIn(buffer, ids, view);
            return done.itemsRemoved > 0 || done.tracksRemoved > 0;
        },
        [&] {
            for (const QString& text : deletionList)
                ids.push_back(ParseTrackIdText(text));
        });
    // Only a committed rewrite reports what left: the caller deletes music
    // files by it.
    if (summary) *summary = status ? done : SongDeletionSummary();
    return status;
}

}  // namespace tledit

/*
 * Builds one summary per playlist chunk, for every section whose type holds playlists, in file
 * order. The section walk, the playlist walk and the title reader come from the chunk tree.
 * ReadPlaylistSummaries reads the whole file first, and CatchDbResult turns a thrown database
 * error into a failed result.
 */
#include "db/PlaylistSummaries.h"

#include "db/ChunkTree.h"
#include "db/DbFileAccess.h"

namespace tldb {

std::vector<PlaylistSummary> ReadPlaylistSummariesFrom(ByteView bytes) {
    std::vector<PlaylistSummary> summaries;
    for (const SectionRef& section : ListSections(bytes)) {
        // Sections of any other type are skipped whole, so their chunks are never walked.
        if (!SectionHoldsPlaylists(section.type)) continue;
        PlaylistWalk playlists = WalkPlaylists(bytes, section);
        PlaylistRef playlist;
        while (playlists.Next(playlist)) {
            PlaylistSummary summary;
            summary.sectionIndex = section.index;
            summary.sectionType = section.type;
            summary.offset = playlist.start;
            // A playlist without a title chunk still gets a summary, with hasTitle false and an
            // empty title.
            const std::optional<QString> title = ReadPlaylistTitle(bytes, playlist);
            summary.hasTitle = title.has_value();
            summary.title = title.value_or(QString());
            summary.masterFlag = playlist.masterFlag;
            summary.ordinary = playlist.IsOrdinary();
            summary.dataCount = playlist.dataCount;
            summary.itemCount = playlist.itemCount;
            summaries.push_back(summary);
        }
    }
    return summaries;
}

DbResult<std::vector<PlaylistSummary>> ReadPlaylistSummaries(const QString& dbFile) {
    return CatchDbResult(
        [&] { return ReadPlaylistSummariesFrom(DbFileBytes::Read(dbFile).View()); });
}

}  // namespace tldb

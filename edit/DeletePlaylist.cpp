/*
 * In each playlist section, finds the first playlist with the exact title that is neither the
 * master nor the podcast playlist, cuts those playlists out, and lowers each section's list count.
 * The file is committed only when at least one was cut.
 */
#include "edit/DeletePlaylist.h"

#include "db/DbLayout.h"
#include "edit/DatabaseRewrite.h"
#include "edit/WriterPlaylists.h"

#include <algorithm>

namespace tledit {

int DeletePlaylistIn(tldb::DbEditBuffer& buffer, const QString& title) {
    std::vector<WriterPlaylist> targets;
    for (const WriterSection& section : ListWriterPlaylists(buffer.View())) {
        const auto match = std::find_if(
            section.playlists.begin(), section.playlists.end(), [&](const WriterPlaylist& p) {
                // A masterFlag of zero rules out the master playlist and IsPodcasts rules out the
                // podcast playlist, so neither is ever picked, whatever its title.
                return p.playlist.masterFlag == 0 && !p.playlist.IsPodcasts() && p.HasTitle(title);
            });
        if (match != section.playlists.end()) targets.push_back(*match);
    }
    // Back to front: a removal moves only what lies behind it.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        buffer.RemoveWithin(it->playlist.start, it->playlist.totalSize, {0, it->section.start});
        // The count lives in that section's own list chunk, so each removal lowers its own section
        // by one.
        buffer.AddToCount(it->list.start + tldb::layout::kListCount, -1);
    }
    return int(targets.size());
}

tldb::DbStatus DeletePlaylist(const QString& dbFile, const QString& title, int* removed) {
    return RewriteDatabase(dbFile, [&](tldb::DbEditBuffer& buffer) {
        const int count = DeletePlaylistIn(buffer, title);
        if (removed) *removed = count;
        // False means no title matched, and RewriteDatabase then does not rewrite the file.
        return count > 0;
    });
}

}  // namespace tledit

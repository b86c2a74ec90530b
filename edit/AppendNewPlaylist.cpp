/*
 * Creates one empty playlist in every playlist section, all with the same generated name, which
 * differs from every existing title when letter case is ignored. The name is chosen once from the
 * titles as loaded. A new chunk is then inserted at the end of each section, and that section's
 * list count is raised by one.
 */
#include "edit/AppendNewPlaylist.h"

#include "db/DbLayout.h"
#include "db/DbText.h"
#include "db/MacTime.h"
#include "edit/DatabaseRewrite.h"
#include "edit/NewPlaylistChunks.h"
#include "edit/WriterPlaylists.h"

#include <algorithm>

namespace tledit {

QString ChooseNewPlaylistName(const QStringList& existingTitles) {
    // The loop counts up from 0 and always ends, because a finite list cannot hold every name:
    // with "NewiPod0" and "newipod1" taken, the result is "NewiPod2".
    for (quint64 i = 0;; ++i) {
        const QString name = QStringLiteral("NewiPod%1").arg(i);
        const bool taken = std::any_of(
            existingTitles.begin(), existingTitles.end(),
            [&](const QString& title) { return tldb::SameTextIgnoringCase(title, name); });
        if (!taken) return name;
    }
}

QStringList CurrentPlaylistTitles(tldb::ByteView bytes) {
    QStringList titles;
    for (const WriterSection& section : ListWriterPlaylists(bytes)) {
        for (const WriterPlaylist& playlist : section.playlists) {
            if (playlist.titleChunk) titles << playlist.title;
        }
    }
    return titles;
}

NewPlaylistResult AppendNewPlaylistIn(tldb::DbEditBuffer& buffer) {
    const std::vector<WriterSection> sections = ListWriterPlaylists(buffer.View());
    NewPlaylistResult result;
    result.name = ChooseNewPlaylistName(CurrentPlaylistTitles(buffer.View()));
    // Back to front, so that each section's start and end are still valid.
    for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
        // The chunk is built inside the loop, so each section's copy gets its own time stamp.
        const QByteArray playlist = BuildNewPlaylist(result.name, tldb::MacTimeNow());
        buffer.InsertWithin(it->section.End(), playlist, {0, it->section.start});
        buffer.AddToCount(it->list.start + tldb::layout::kListCount, +1);
        ++result.sectionsWritten;
    }
    return result;
}

tldb::DbStatus AppendNewPlaylist(const QString& dbFile, NewPlaylistResult& result) {
    return RewriteDatabase(dbFile, [&](tldb::DbEditBuffer& buffer) {
        result = AppendNewPlaylistIn(buffer);
        // This is false only when no section received a playlist, for example in a file with no
        // playlist sections.
        return result.sectionsWritten > 0;
    });
}

}  // namespace tledit

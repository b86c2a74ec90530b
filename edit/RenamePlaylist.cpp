#include "edit/RenamePlaylist.h"

#include "db/DbLayout.h"
#include "db/DbText.h"
#include "edit/DatabaseRewrite.h"
#include "edit/WriterInputs.h"
#include "edit/WriterPlaylists.h"

#include <algorithm>

namespace tledit {

namespace layout = tldb::layout;

namespace {

// Replaces the text of a string data chunk; bytes behind the old text inside
// the chunk (none in the chunks this system writes) stay behind the new one.
void ReplaceTitleText(tldb::DbEditBuffer& buffer, const WriterPlaylist& target,
                      const QByteArray& newText) {
    const tldb::DataChunkRef& chunk = *target.titleChunk;
    const qint64 textStart = chunk.start + layout::kStringText;
    const quint32 oldSize = buffer.View().U32(chunk.start + layout::kStringSize);
    const std::vector<qint64> enclosing{0, target.section.start, target.playlist.start,
                                        chunk.start};
    buffer.RemoveWithin(textStart, oldSize, enclosing);
    buffer.InsertWithin(textStart, newText, enclosing);
    buffer.SetU32(chunk.start + layout::kStringSize, quint32(newText.size()));
    // The new text is UTF-16LE whatever the old one was.
    if (buffer.View().U32(chunk.start + layout::kStringEncoding) == layout::kUtf8Encoding) {
        buffer.SetU32(chunk.start + layout::kStringEncoding, 1);
    }
}

}  // namespace

int RenamePlaylistIn(tldb::DbEditBuffer& buffer, const QString& oldTitle, const QString& newTitle) {
    RequirePlaylistTitle(newTitle);
    const QByteArray newText = tldb::EncodeUtf16Le(newTitle);
    std::vector<WriterPlaylist> targets;
    for (const WriterSection& section : ListWriterPlaylists(buffer.View())) {
        const auto match =
            std::find_if(section.playlists.begin(), section.playlists.end(),
                         [&](const WriterPlaylist& p) { return p.HasTitle(oldTitle); });
        if (match != section.playlists.end()) targets.push_back(*match);
    }
    // Back to front, so that no edit moves a chunk still to be edited.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        ReplaceTitleText(buffer, *it, newText);
    return int(targets.size());
}

tldb::DbStatus RenamePlaylist(const QString& dbFile, const QString& oldTitle,
                              const QString& newTitle, int* renamed) {
    return RewriteDatabase(
        dbFile,
        [&](tldb::DbEditBuffer& buffer) {
            const int count = RenamePlaylistIn(buffer, oldTitle, newTitle);
            if (renamed) *renamed = count;
            return count > 0;
        },
        [&] { RequirePlaylistTitle(newTitle); });
}

}  // namespace tledit

/*
 * Lists, for each playlist section that FindWriterSections reports, the section's list chunk and
 * its playlists. Each playlist comes with its first title data chunk and that chunk's text, all in
 * file order.
 */
#include "edit/WriterPlaylists.h"

#include "db/DbLayout.h"
#include "edit/PlaylistSections.h"

namespace tledit {

std::vector<WriterSection> ListWriterPlaylists(tldb::ByteView bytes) {
    std::vector<WriterSection> result;
    for (const tldb::SectionRef& section : FindWriterSections(bytes).playlistSections) {
        WriterSection entry{section, tldb::ReadSectionList(bytes, section), {}};
        for (const tldb::PlaylistRef& playlist : tldb::ListPlaylists(bytes, section)) {
            // Each item carries its own copies of the section and list refs, so it can be used
            // apart from its WriterSection.
            WriterPlaylist item{section, entry.list, playlist,
                                tldb::FindDataChunk(tldb::WalkDataChunks(bytes, playlist),
                                                    tldb::layout::kTitleType),
                                QString()};
            // Without a title chunk the title stays empty, and HasTitle then fails even for an
            // empty text.
            if (item.titleChunk) item.title = tldb::ReadStringText(bytes, *item.titleChunk);
            entry.playlists.push_back(item);
        }
        result.push_back(std::move(entry));
    }
    return result;
}

}  // namespace tledit

#include "edit/WriterPlaylists.h"

#include "db/DbLayout.h"
#include "edit/PlaylistSections.h"

namespace tledit {

namespace {

std::optional<tldb::DataChunkRef> FindTitleChunk(tldb::ByteView bytes,
                                                 const tldb::PlaylistRef& playlist) {
    tldb::DataChunkWalk walk = tldb::WalkDataChunks(bytes, playlist);
    tldb::DataChunkRef chunk;
    while (walk.Next(chunk)) {
        if (chunk.dataType == tldb::layout::kTitleType) return chunk;
    }
    return std::nullopt;
}

}  // namespace

std::vector<WriterSection> ListWriterPlaylists(tldb::ByteView bytes) {
    std::vector<WriterSection> result;
    for (const tldb::SectionRef& section : FindWriterSections(bytes).playlistSections) {
        WriterSection entry{section, tldb::ReadSectionList(bytes, section), {}};
        for (const tldb::PlaylistRef& playlist : tldb::ListPlaylists(bytes, section)) {
            WriterPlaylist item{section, entry.list, playlist, FindTitleChunk(bytes, playlist),
                                QString()};
            if (item.titleChunk) item.title = tldb::ReadStringText(bytes, *item.titleChunk);
            entry.playlists.push_back(item);
        }
        result.push_back(std::move(entry));
    }
    return result;
}

}  // namespace tledit

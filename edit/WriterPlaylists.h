#pragma once
// The playlists a writer looks at: every playlist of every writer playlist
// section (PlaylistSections.h), each with its title chunk, in file order.
#include "db/ByteView.h"
#include "db/ChunkTree.h"

#include <QString>

#include <optional>
#include <vector>

namespace tledit {

struct WriterPlaylist {
    tldb::SectionRef section;
    tldb::ListRef list;  // the section's playlist list chunk
    tldb::PlaylistRef playlist;
    std::optional<tldb::DataChunkRef> titleChunk;  // the first data chunk of type 1
    QString title;                                 // its text; empty without a title chunk

    bool HasTitle(const QString& text) const { return titleChunk && title == text; }
};

struct WriterSection {
    tldb::SectionRef section;
    tldb::ListRef list;
    std::vector<WriterPlaylist> playlists;
};

// Empty when the database has no track section. Throws DbError::Damaged.
std::vector<WriterSection> ListWriterPlaylists(tldb::ByteView bytes);

}  // namespace tledit

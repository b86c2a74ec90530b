#pragma once
// Which sections the writers treat as playlist sections.
//
// Writers edit the playlists of every section of type 2 (playlists) or 3
// (playlists with podcast groups) that follows the track section (the first
// section of type 1). Every other section is carried over byte for byte: the
// album list (4), the artist list (8), the empty track lists (6, 10), the
// category playlists (5) and the Genius section (9) hold no playlist list a
// writer could safely append to or cut from. On the classic layouts (tracks,
// then 3 and 2) this is exactly "every section after the track section".
#include "db/ByteView.h"
#include "db/ChunkTree.h"

#include <optional>
#include <vector>

namespace tledit {

struct WriterSections {
    std::optional<tldb::SectionRef> trackSection;    // none: writers leave the file unchanged
    std::vector<tldb::SectionRef> playlistSections;  // file order; empty without a track section
};

bool IsWriterPlaylistSectionType(quint32 sectionType);

// Walks the sections (bounds-checked; throws DbError::Damaged).
WriterSections FindWriterSections(tldb::ByteView bytes);

}  // namespace tledit

/*
 * Picks the track section, then every playlist or podcast section that follows it, keeping file
 * order.
 */
#include "edit/PlaylistSections.h"

#include "db/DbLayout.h"

namespace tledit {

bool IsWriterPlaylistSectionType(quint32 sectionType) {
    return sectionType == tldb::layout::kPlaylistSectionType ||
           sectionType == tldb::layout::kPodcastSectionType;
}

WriterSections FindWriterSections(tldb::ByteView bytes) {
    WriterSections found;
    const std::vector<tldb::SectionRef> sections = tldb::ListSections(bytes);
    found.trackSection = tldb::FindTrackSection(sections);
    // Without a track section, no playlist section is listed.
    if (!found.trackSection) return found;
    for (const tldb::SectionRef& section : sections) {
        // Only sections with a larger index count; a playlist-type section before the track
        // section is skipped.
        if (section.index > found.trackSection->index &&
            IsWriterPlaylistSectionType(section.type)) {
            found.playlistSections.push_back(section);
        }
    }
    return found;
}

}  // namespace tledit

/*
 * Walks every section of the database bytes in file order and keeps a copy of each one whose type
 * is not tracks, playlists or podcast playlists, keyed by type.
 */
#include "tests/support/UntouchedSections.h"

#include "db/ByteView.h"
#include "db/ChunkTree.h"
#include "db/DbLayout.h"

namespace dbtest {

std::multimap<quint32, QByteArray> UntouchedSections(const QByteArray& bytes) {
    namespace layout = tldb::layout;
    std::multimap<quint32, QByteArray> sections;
    for (const tldb::SectionRef& section : tldb::ListSections(tldb::ByteView(bytes))) {
        if (section.type == layout::kTrackSectionType ||
            section.type == layout::kPlaylistSectionType ||
            section.type == layout::kPodcastSectionType)
            continue;
        // The multimap keeps sections that share a type side by side, in the order they were met.
        sections.emplace(section.type, bytes.mid(section.start, section.totalSize));
    }
    return sections;
}

}  // namespace dbtest

#pragma once
// A synthetic library as real ones are: each master playlist carries the five
// index pairs libgpod writes (filled by the rebuild), so an edit pays for the
// library index as it does on a device.
#include "db/ChunkTree.h"
#include "db/DbEditBuffer.h"
#include "db/DbLayout.h"
#include "edit/LibraryIndex.h"
#include "edit/PlaylistSections.h"
#include "tests/support/DbImageBuilder.h"

#include <QByteArray>

namespace benchsupport {

inline QByteArray WithIndexChunks(const QByteArray& bytes) {
    tldb::DbEditBuffer buffer(bytes, QStringLiteral("unused"));
    const tledit::WriterSections sections = tledit::FindWriterSections(buffer.View());
    // Back to front, so inserting into one section leaves the earlier ones where they are.
    for (auto section = sections.playlistSections.rbegin();
         section != sections.playlistSections.rend(); ++section) {
        const tldb::PlaylistRef master = tldb::ListPlaylists(buffer.View(), *section).front();
        QByteArray pairs;
        for (quint32 sortType : {3u, 5u, 4u, 7u, 18u})
            pairs += dbtest::IndexChunk(sortType, {}) + dbtest::LetterTableChunk(sortType, {});
        const tldb::DataChunkRef title = tldb::ListDataChunks(buffer.View(), master).front();
        buffer.InsertWithin(title.End(), pairs, {0, section->start, master.start});
        buffer.AddToCount(master.start + tldb::layout::kPlaylistDataCount, 10);
    }
    tledit::RebuildLibraryIndexes(buffer);
    return buffer.Bytes();
}

}  // namespace benchsupport

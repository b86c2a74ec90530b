#pragma once
// Where the library index lies (the index chunks and letter tables of each
// master playlist) and how new contents replace it: shared by the full
// rebuild and the removal of deleted tracks.
#include "db/ByteView.h"
#include "db/ChunkTree.h"
#include "db/DbEditBuffer.h"

#include <QByteArray>

#include <vector>

namespace tledit {

struct WriterSections;

// A master playlist that holds index chunks, and the span of its data chunks
// from the first index chunk or letter table to the last.
struct IndexSite {
    qint64 sectionStart = 0;
    tldb::PlaylistRef master;
    std::vector<tldb::DataChunkRef> chunks;  // all its data chunks
    std::size_t firstIndexChunk = 0;
    std::size_t lastIndexChunk = 0;
};

bool IsIndexChunk(const tldb::DataChunkRef& chunk);  // type 52 or 53
std::vector<IndexSite> FindIndexSites(tldb::ByteView bytes, const WriterSections& sections);
// The sort type at offset 24; 0 (reproducible by no rule) for a chunk too short to hold one.
quint32 IndexSortTypeOf(tldb::ByteView bytes, const tldb::DataChunkRef& chunk);

// The new bytes of a site's span, and how many data chunks it has fewer or more.
struct RebuiltSpan {
    QByteArray bytes;
    qint64 chunkCountDelta = 0;
};

// Replaces each site's span in place (patched where the lengths agree; only
// the bytes behind a span move) and fixes DataCount and the sizes.
void RewriteIndexSites(tldb::DbEditBuffer& buffer, const std::vector<IndexSite>& sites,
                       const std::vector<RebuiltSpan>& spans);

}  // namespace tledit

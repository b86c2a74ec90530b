#pragma once
// Where the library index lies (the index chunks and letter tables of each
// master playlist), the walk over its 52/53 pairs, and how new contents
// replace it: shared by the full rebuild and the removal of deleted tracks.
#include "db/ByteView.h"
#include "db/ChunkTree.h"
#include "db/DbEditBuffer.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>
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

// What a rule makes of one index chunk or letter table.
struct RebuiltChunk {
    enum class Fate { Write, Drop, GiveUp };
    Fate fate = Fate::Drop;
    QByteArray bytes;  // for Write

    static RebuiltChunk Write(QByteArray bytes) { return {Fate::Write, std::move(bytes)}; }
    static RebuiltChunk Drop() { return {Fate::Drop, {}}; }
    static RebuiltChunk GiveUp() { return {Fate::GiveUp, {}}; }  // the whole span cannot be made
};

// The rules of one way of rebuilding the index chunks (52) and letter tables (53).
struct IndexPairRules {
    // An index chunk and its sort type (IndexSortTypeOf).
    std::function<RebuiltChunk(const tldb::DataChunkRef& chunk, QByteArrayView old,
                               quint32 sortType)>
        index;
    // A letter table. `pairedSortType`: the sort type of the index chunk right
    // before it, which was written; none for a letter table standing alone.
    std::function<RebuiltChunk(const tldb::DataChunkRef& chunk, QByteArrayView old,
                               std::optional<quint32> pairedSortType)>
        letterTable;
};

// The walk over a site's span, first index chunk to last: chunks of other
// types are carried over as they are, and a letter table right after an index
// chunk that was dropped goes with it; every other index chunk and letter
// table is what the rules make of it. None when a rule gives up.
std::optional<RebuiltSpan> RebuildIndexSpan(tldb::ByteView bytes, const IndexSite& site,
                                            const IndexPairRules& rules);

// Replaces each site's span in place (patched where the lengths agree; only
// the bytes behind a span move) and fixes DataCount and the sizes.
void RewriteIndexSites(tldb::DbEditBuffer& buffer, const std::vector<IndexSite>& sites,
                       const std::vector<RebuiltSpan>& spans);

}  // namespace tledit

#include "edit/LibraryIndexSites.h"

#include "db/DbLayout.h"
#include "edit/PlaylistSections.h"

#include <algorithm>
#include <numeric>

namespace tledit {

namespace layout = tldb::layout;

namespace {

// The span is rewritten in place: the bytes both versions cover are patched
// and only the difference in length is inserted or removed, so only the
// bytes behind the span move (the track list before it stays where it is).
void RewriteSite(tldb::DbEditBuffer& buffer, const IndexSite& site, const RebuiltSpan& span) {
    const qint64 start = site.chunks[site.firstIndexChunk].start;
    const qint64 length = site.chunks[site.lastIndexChunk].End() - start;
    const QByteArrayView current(buffer.Bytes().constData() + start, length);
    const QByteArrayView rebuilt(span.bytes);
    if (current == rebuilt) return;
    const qint64 common = std::min(length, rebuilt.size());
    if (current.first(common) != rebuilt.first(common)) buffer.Patch(start, rebuilt.first(common));
    const std::vector<qint64> enclosing = {0, site.sectionStart, site.master.start};
    if (rebuilt.size() > length)
        buffer.InsertWithin(start + length, rebuilt.sliced(length), enclosing);
    if (rebuilt.size() < length) buffer.RemoveWithin(start + common, length - common, enclosing);
    if (span.chunkCountDelta != 0) {
        buffer.AddToCount(site.master.start + layout::kPlaylistDataCount, span.chunkCountDelta);
    }
}

}  // namespace

bool IsIndexChunk(const tldb::DataChunkRef& chunk) {
    return chunk.dataType == layout::kIndexType || chunk.dataType == layout::kLetterTableType;
}

std::vector<IndexSite> FindIndexSites(tldb::ByteView bytes, const WriterSections& sections) {
    std::vector<IndexSite> sites;
    for (const tldb::SectionRef& section : sections.playlistSections) {
        for (const tldb::PlaylistRef& playlist : tldb::ListPlaylists(bytes, section)) {
            if (playlist.masterFlag != 1) continue;
            IndexSite site{section.start, playlist, tldb::ListDataChunks(bytes, playlist), 0, 0};
            bool found = false;
            for (std::size_t i = 0; i < site.chunks.size(); ++i) {
                if (!IsIndexChunk(site.chunks[i])) continue;
                if (!found) site.firstIndexChunk = i;
                site.lastIndexChunk = i;
                found = true;
            }
            if (found) sites.push_back(std::move(site));
        }
    }
    return sites;
}

quint32 IndexSortTypeOf(tldb::ByteView bytes, const tldb::DataChunkRef& chunk) {
    if (chunk.totalSize < layout::kIndexSortType + 4) return 0;
    return bytes.U32(chunk.start + layout::kIndexSortType);
}

std::optional<RebuiltSpan> RebuildIndexSpan(tldb::ByteView bytes, const IndexSite& site,
                                            const IndexPairRules& rules) {
    RebuiltSpan span;
    std::optional<quint32> pairedSortType;  // of an index chunk written right before
    bool indexDropped = false;              // the chunk right before was an index, dropped
    for (std::size_t i = site.firstIndexChunk; i <= site.lastIndexChunk; ++i) {
        const tldb::DataChunkRef& chunk = site.chunks[i];
        const QByteArrayView old(bytes.Data(chunk.start, chunk.totalSize), chunk.totalSize);
        if (!IsIndexChunk(chunk)) {
            span.bytes += old;
            pairedSortType.reset();
            indexDropped = false;
            continue;
        }
        RebuiltChunk rebuilt;  // a letter table after a dropped index: dropped
        std::optional<quint32> writtenSortType;
        if (chunk.dataType == layout::kIndexType) {
            const quint32 sortType = IndexSortTypeOf(bytes, chunk);
            rebuilt = rules.index(chunk, old, sortType);
            writtenSortType = sortType;
        } else if (!indexDropped) {
            rebuilt = rules.letterTable(chunk, old, pairedSortType);
        }
        if (rebuilt.fate == RebuiltChunk::Fate::GiveUp) return std::nullopt;
        if (rebuilt.fate == RebuiltChunk::Fate::Drop) --span.chunkCountDelta;
        if (rebuilt.fate == RebuiltChunk::Fate::Write) span.bytes += rebuilt.bytes;
        const bool wasIndex = chunk.dataType == layout::kIndexType;
        pairedSortType =
            wasIndex && rebuilt.fate == RebuiltChunk::Fate::Write ? writtenSortType : std::nullopt;
        indexDropped = wasIndex && rebuilt.fate == RebuiltChunk::Fate::Drop;
    }
    return span;
}

void RewriteIndexSites(tldb::DbEditBuffer& buffer, const std::vector<IndexSite>& sites,
                       const std::vector<RebuiltSpan>& spans) {
    // From the last site to the first: an edit moves only the bytes behind it,
    // so the positions of the sites before it still hold.
    std::vector<std::size_t> order(sites.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return sites[a].master.start > sites[b].master.start;
    });
    for (std::size_t i : order)
        RewriteSite(buffer, sites[i], spans[i]);
}

}  // namespace tledit

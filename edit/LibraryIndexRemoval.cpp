// The library index after tracks were removed: filtered, not sorted again.
#include "edit/LibraryIndex.h"

#include "db/DbLayout.h"
#include "edit/LibraryIndexSites.h"
#include "edit/LibraryIndexTables.h"
#include "edit/PlaylistSections.h"

#include <optional>

namespace tledit {

namespace layout = tldb::layout;

namespace {

// Index chunk entries start at 72, letter table runs at 40 (12 bytes each).
constexpr qint64 kIndexEntries = 72;
constexpr qint64 kLetterRuns = 40;
constexpr qint64 kLetterRunBytes = 12;

// Old track-list position -> new position, or -1 for a removed track.
using PositionMap = std::vector<qint64>;

// The entries of an index that lists each of `oldCount` tracks exactly once.
std::optional<std::vector<quint32>> ReadCompleteIndex(tldb::ByteView bytes,
                                                      const tldb::DataChunkRef& chunk,
                                                      quint32 oldCount) {
    if (chunk.totalSize != kIndexEntries + 4 * qint64(oldCount)) return std::nullopt;
    if (bytes.U32(chunk.start + layout::kIndexEntryCount) != oldCount) return std::nullopt;
    std::vector<quint32> entries(oldCount);
    std::vector<bool> seen(oldCount, false);
    for (quint32 i = 0; i < oldCount; ++i) {
        entries[i] = bytes.U32(chunk.start + kIndexEntries + 4 * qint64(i));
        if (entries[i] >= oldCount || seen[entries[i]]) return std::nullopt;
        seen[entries[i]] = true;
    }
    return entries;
}

// The letter of each of the `count` entries of the index a letter table follows.
std::optional<std::vector<char16_t>> ReadLetters(tldb::ByteView bytes,
                                                 const tldb::DataChunkRef& chunk, quint32 count) {
    if (chunk.totalSize < kLetterRuns) return std::nullopt;
    const quint32 runs = bytes.U32(chunk.start + layout::kIndexEntryCount);
    if (chunk.totalSize != kLetterRuns + kLetterRunBytes * qint64(runs)) return std::nullopt;
    std::vector<char16_t> letters;
    for (quint32 r = 0; r < runs; ++r) {
        const qint64 run = chunk.start + kLetterRuns + kLetterRunBytes * qint64(r);
        if (bytes.U32(run + 4) != letters.size())
            return std::nullopt;  // runs must follow each other
        const quint32 length = bytes.U32(run + 8);
        if (length > count - letters.size()) return std::nullopt;
        letters.insert(letters.end(), length, char16_t(bytes.U16(run)));
    }
    if (letters.size() != count) return std::nullopt;
    return letters;
}

// The span of one site with the removed tracks filtered out; none when some
// index or letter table cannot be filtered.
std::optional<RebuiltSpan> FilterSpan(tldb::ByteView bytes, const IndexSite& site,
                                      const PositionMap& newPosition) {
    const quint32 oldCount = quint32(newPosition.size());
    RebuiltSpan span;
    std::optional<std::vector<quint32>> previousEntries;  // of a kept index right before
    quint32 previousSortType = 0;
    bool previousDropped = false;
    for (std::size_t i = site.firstIndexChunk; i <= site.lastIndexChunk; ++i) {
        const tldb::DataChunkRef& chunk = site.chunks[i];
        const QByteArrayView old(bytes.Data(chunk.start, chunk.totalSize), chunk.totalSize);
        if (!IsIndexChunk(chunk)) {
            span.bytes += old;
            previousEntries.reset();
            previousDropped = false;
            continue;
        }
        if (chunk.dataType == layout::kIndexType) {
            previousSortType = IndexSortTypeOf(bytes, chunk);
            previousEntries.reset();
            previousDropped = !IsReproducibleSortType(previousSortType);
            if (previousDropped) {
                --span.chunkCountDelta;
                continue;
            }
            previousEntries = ReadCompleteIndex(bytes, chunk, oldCount);
            if (!previousEntries) return std::nullopt;
            IndexTable table{previousSortType, {}, {}};
            for (quint32 entry : *previousEntries) {
                if (newPosition[entry] >= 0) table.entries.push_back(quint32(newPosition[entry]));
            }
            span.bytes += BuildIndexChunk(table, old);
            continue;
        }
        // A letter table: dropped with its index, recounted after a kept one.
        if (previousDropped) {
            --span.chunkCountDelta;
            previousDropped = false;
            continue;
        }
        if (!previousEntries) return std::nullopt;  // a letter table of its own
        const std::optional<std::vector<char16_t>> letters = ReadLetters(bytes, chunk, oldCount);
        if (!letters) return std::nullopt;
        IndexTable table{previousSortType, {}, {}};
        quint32 kept = 0;
        for (std::size_t e = 0; e < previousEntries->size(); ++e) {
            if (newPosition[(*previousEntries)[e]] < 0) continue;
            const char16_t letter = (*letters)[e];
            if (table.letters.empty() || table.letters.back().letter != letter)
                table.letters.push_back({letter, kept, 0});
            ++table.letters.back().count;
            ++kept;
        }
        span.bytes += BuildLetterTableChunk(table, old);
        previousEntries.reset();
    }
    return span;
}

}  // namespace

void RemoveFromLibraryIndexes(tldb::DbEditBuffer& buffer,
                              const std::vector<quint32>& removedPositions, quint32 oldTrackCount,
                              const QLocale& collationLocale) {
    const WriterSections sections = FindWriterSections(buffer.View());
    if (!sections.trackSection) return;
    const std::vector<IndexSite> sites = FindIndexSites(buffer.View(), sections);
    if (sites.empty()) return;

    PositionMap newPosition(oldTrackCount, 0);
    for (quint32 position : removedPositions) {
        if (position < oldTrackCount) newPosition[position] = -1;
    }
    qint64 next = 0;
    for (qint64& position : newPosition) {
        if (position == 0) position = next++;
    }
    if (next == 0 ||
        next != qint64(tldb::ListTracks(buffer.View(), *sections.trackSection).size())) {
        RebuildLibraryIndexes(buffer, collationLocale);
        return;
    }
    std::vector<RebuiltSpan> spans;
    for (const IndexSite& site : sites) {
        std::optional<RebuiltSpan> span = FilterSpan(buffer.View(), site, newPosition);
        if (!span) {
            RebuildLibraryIndexes(buffer, collationLocale);
            return;
        }
        spans.push_back(std::move(*span));
    }
    RewriteIndexSites(buffer, sites, spans);
}

}  // namespace tledit

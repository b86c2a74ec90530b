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

// Old track-list position -> new position, or -1 for a removed track.
using PositionMap = std::vector<qint64>;

// The entries of an index that lists each of `oldCount` tracks exactly once.
std::optional<std::vector<quint32>> ReadCompleteIndex(tldb::ByteView bytes,
                                                      const tldb::DataChunkRef& chunk,
                                                      quint32 oldCount) {
    // The size must be exactly the header plus one entry per old track; with oldCount 3, that is
    // kIndexEntries plus 3 × kIndexEntryBytes.
    if (chunk.totalSize != layout::kIndexEntries + layout::kIndexEntryBytes * qint64(oldCount))
        return std::nullopt;
    if (bytes.U32(chunk.start + layout::kIndexEntryCount) != oldCount) return std::nullopt;
    std::vector<quint32> entries(oldCount);
    std::vector<bool> seen(oldCount, false);
    for (quint32 i = 0; i < oldCount; ++i) {
        entries[i] =
            bytes.U32(chunk.start + layout::kIndexEntries + layout::kIndexEntryBytes * qint64(i));
        // Given exactly oldCount entries, rejecting out-of-range and repeated ones proves that
        // every old position is listed exactly once.
        if (entries[i] >= oldCount || seen[entries[i]]) return std::nullopt;
        seen[entries[i]] = true;
    }
    return entries;
}

// The letter of each of the `count` entries of the index a letter table follows.
std::optional<std::vector<char16_t>> ReadLetters(tldb::ByteView bytes,
                                                 const tldb::DataChunkRef& chunk, quint32 count) {
    // The run count can be read only once the fixed header fits in the chunk.
    if (chunk.totalSize < layout::kLetterRuns) return std::nullopt;
    const quint32 runs = bytes.U32(chunk.start + layout::kLetterRunCount);
    if (chunk.totalSize != layout::kLetterRuns + layout::kLetterRunBytes * qint64(runs))
        return std::nullopt;
    std::vector<char16_t> letters;
    for (quint32 r = 0; r < runs; ++r) {
        const qint64 run = chunk.start + layout::kLetterRuns + layout::kLetterRunBytes * qint64(r);
        // The runs must be contiguous from entry 0; runs starting at 0 with length 2, then at 2
        // with length 1, give three letters.
        if (bytes.U32(run + layout::kLetterRunFirst) != letters.size())
            return std::nullopt;  // runs must follow each other
        const quint32 length = bytes.U32(run + layout::kLetterRunLength);
        // Bounding each run by the entries still uncovered keeps the letters from exceeding count.
        // The subtraction cannot wrap, since letters.size() never passes count.
        if (length > count - letters.size()) return std::nullopt;
        letters.insert(letters.end(), length, char16_t(bytes.U16(run + layout::kLetterRunLetter)));
    }
    // The runs must cover every entry, so letter e belongs to index entry e.
    if (letters.size() != count) return std::nullopt;
    return letters;
}

// The removal: each index keeps its order without the removed tracks and its
// letter table is recounted from the letters it had. An index that cannot be
// filtered, or a letter table standing alone, gives the site up.
class FilteringRules {
public:
    // Keeps newPosition by reference, and Rules captures this, so both must outlive every use of
    // the returned rules.
    FilteringRules(tldb::ByteView bytes, const PositionMap& newPosition)
        : bytes_(bytes), newPosition_(newPosition) {}

    IndexPairRules Rules() {
        IndexPairRules rules;
        rules.index = [this](const tldb::DataChunkRef& chunk, QByteArrayView old,
                             quint32 sortType) { return Index(chunk, old, sortType); };
        rules.letterTable = [this](const tldb::DataChunkRef& chunk, QByteArrayView old,
                                   std::optional<quint32> pairedSortType) {
            return LetterTable(chunk, old, pairedSortType);
        };
        return rules;
    }

private:
    quint32 OldCount() const { return quint32(newPosition_.size()); }

    RebuiltChunk Index(const tldb::DataChunkRef& chunk, QByteArrayView old, quint32 sortType) {
        // Cleared first, so a failed or dropped index leaves no entries for a later letter table.
        indexEntries_.reset();
        // A dropped index never reaches LetterTable: RebuildIndexSpan drops its letter table
        // itself.
        if (!IsReproducibleSortType(sortType)) return RebuiltChunk::Drop();
        indexEntries_ = ReadCompleteIndex(bytes_, chunk, OldCount());
        // A give-up makes RebuildIndexSpan return nothing, and the caller then falls back to the
        // full rebuild.
        if (!indexEntries_) return RebuiltChunk::GiveUp();
        IndexTable table{sortType, {}, {}};
        // Keeps the index order and maps each surviving old position to its new one. For old order
        // [2,0,1] with track 0 removed, the map is {-1,0,1} and the entries become [1,0].
        for (quint32 entry : *indexEntries_) {
            if (newPosition_[entry] >= 0) table.entries.push_back(quint32(newPosition_[entry]));
        }
        return RebuiltChunk::Write(BuildIndexChunk(table, old));
    }

    // `indexEntries_` are those of the index chunk right before, when paired.
    RebuiltChunk LetterTable(const tldb::DataChunkRef& chunk, QByteArrayView old,
                             std::optional<quint32> pairedSortType) {
        // A paired sort type means the index right before was written, so indexEntries_ holds its
        // entries.
        if (!pairedSortType) return RebuiltChunk::GiveUp();
        const std::optional<std::vector<char16_t>> letters = ReadLetters(bytes_, chunk, OldCount());
        // ReadLetters demands exactly OldCount letters, which matches indexEntries_, so both are
        // indexed by e alike.
        if (!letters) return RebuiltChunk::GiveUp();
        IndexTable table{*pairedSortType, {}, {}};
        quint32 kept = 0;
        // Surviving entries with the same letter in a row form one run starting at `kept`. Letters
        // A,B,A with the B entry removed merge into one A run at 0 with count 2.
        for (std::size_t e = 0; e < indexEntries_->size(); ++e) {
            if (newPosition_[(*indexEntries_)[e]] < 0) continue;
            const char16_t letter = (*letters)[e];
            if (table.letters.empty() || table.letters.back().letter != letter)
                table.letters.push_back({letter, kept, 0});
            ++table.letters.back().count;
            ++kept;
        }
        return RebuiltChunk::Write(BuildLetterTableChunk(table, old));
    }

    tldb::ByteView bytes_;
    const PositionMap& newPosition_;
    std::optional<std::vector<quint32>> indexEntries_;  // of the last index chunk written
};

}  // namespace

void RemoveFromLibraryIndexes(tldb::DbEditBuffer& buffer,
                              const std::vector<quint32>& removedPositions, quint32 oldTrackCount,
                              const QLocale& collationLocale) {
    const WriterSections sections = FindWriterSections(buffer.View());
    if (!sections.trackSection) return;
    const std::vector<IndexSite> sites = FindIndexSites(buffer.View(), sections);
    if (sites.empty()) return;

    // Starts every position at 0 and marks removed ones -1. Positions past oldTrackCount are
    // ignored, and repeats mark the same slot.
    PositionMap newPosition(oldTrackCount, 0);
    for (quint32 position : removedPositions) {
        if (position < oldTrackCount) newPosition[position] = -1;
    }
    qint64 next = 0;
    // Numbers the survivors in order; for 4 old tracks with position 1 removed, the map is
    // [0,-1,1,2] and next is 3.
    for (qint64& position : newPosition) {
        if (position == 0) position = next++;
    }
    // Falls back when no track survives, or when the survivors do not match the current track
    // list's length, e.g. if removedPositions does not match what was actually removed.
    if (next == 0 ||
        next != qint64(tldb::ListTracks(buffer.View(), *sections.trackSection).size())) {
        RebuildLibraryIndexes(buffer, collationLocale);
        return;
    }
    FilteringRules filtering(buffer.View(), newPosition);
    const IndexPairRules rules = filtering.Rules();
    std::vector<RebuiltSpan> spans;
    for (const IndexSite& site : sites) {
        // One site that cannot be filtered abandons every span before the buffer is touched, and
        // the full rebuild then redoes all sites.
        std::optional<RebuiltSpan> span = RebuildIndexSpan(buffer.View(), site, rules);
        if (!span) {
            RebuildLibraryIndexes(buffer, collationLocale);
            return;
        }
        spans.push_back(std::move(*span));
    }
    // Edits the buffer only after every site has produced a span.
    RewriteIndexSites(buffer, sites, spans);
}

}  // namespace tledit

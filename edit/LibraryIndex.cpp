/*
 * Rebuilds each master playlist's index chunks and letter tables by sorting the track list anew.
 * It finds the playlist sections and the index sites in them, reads every track's keys once into a
 * TableCache, and builds one sorted table per reproducible sort type, on first request only. The
 * closures from SortingRules turn each chunk of a site's index span into rewritten bytes or a
 * drop, and RebuildIndexSpan collects them. All spans are built from the unchanged buffer before
 * RewriteIndexSites edits it. The closures hold the TableCache by reference, so it must outlive
 * every span build.
 */
#include "edit/LibraryIndex.h"

#include "edit/LibraryIndexSites.h"
#include "edit/LibraryIndexTables.h"
#include "edit/PlaylistSections.h"

#include <map>

namespace tledit {

namespace {

// Covers letter tables as well as index chunks, so a sort type can appear more than once.
std::vector<quint32> ReproducibleSortTypes(tldb::ByteView bytes,
                                           const std::vector<IndexSite>& sites) {
    std::vector<quint32> sortTypes;
    for (const IndexSite& site : sites) {
        for (std::size_t i = site.firstIndexChunk; i <= site.lastIndexChunk; ++i) {
            if (!IsIndexChunk(site.chunks[i])) continue;
            const quint32 sortType = IndexSortTypeOf(bytes, site.chunks[i]);
            if (IsReproducibleSortType(sortType)) sortTypes.push_back(sortType);
        }
    }
    return sortTypes;
}

// Sorted tables, built once per sort type for all sites.
class TableCache {
public:
    TableCache(tldb::ByteView bytes, const tldb::SectionRef& trackSection, const QLocale& locale)
        : sorter_(ReadTrackListKeys(bytes, trackSection), locale) {}
    void Prepare(const std::vector<quint32>& sortTypes) { sorter_.Prepare(sortTypes); }
    bool HasTracks() const { return sorter_.TrackCount() > 0; }
    // Builds the table only the first time a sort type is asked for. The returned reference stays
    // valid after later insertions, since std::map nodes do not move.
    const IndexTable& For(quint32 sortType) {
        auto found = tables_.find(sortType);
        if (found == tables_.end())
            found = tables_.emplace(sortType, sorter_.Build(sortType)).first;
        return found->second;
    }

private:
    LibraryIndexSorter sorter_;
    std::map<quint32, IndexTable> tables_;
};

// The rebuild: each index chunk of a reproducible sort type sorted anew, each
// letter table rebuilt after the index it follows (or alone, by its own sort
// type), the others dropped; all are dropped when the track list is empty.
IndexPairRules SortingRules(tldb::ByteView bytes, TableCache& tables) {
    // With an empty track list this is false for every sort type, so every index chunk and letter
    // table is dropped.
    auto kept = [&tables](quint32 sortType) {
        return tables.HasTracks() && IsReproducibleSortType(sortType);
    };
    IndexPairRules rules;
    rules.index = [&tables, kept](const tldb::DataChunkRef&, QByteArrayView old, quint32 sortType) {
        return kept(sortType) ? RebuiltChunk::Write(BuildIndexChunk(tables.For(sortType), old))
                              : RebuiltChunk::Drop();
    };
    rules.letterTable = [bytes, &tables, kept](const tldb::DataChunkRef& chunk, QByteArrayView old,
                                               std::optional<quint32> pairedSortType) {
        // A letter table with no index written right before it is sorted by the sort type in its
        // own header.
        const quint32 sortType = pairedSortType ? *pairedSortType : IndexSortTypeOf(bytes, chunk);
        return kept(sortType)
                   ? RebuiltChunk::Write(BuildLetterTableChunk(tables.For(sortType), old))
                   : RebuiltChunk::Drop();
    };
    return rules;
}

}  // namespace

// Any value outside the five enumerators, e.g. 0x1D, falls through the switch to false.
bool IsReproducibleSortType(quint32 sortType) {
    switch (static_cast<IndexSortType>(sortType)) {
        case IndexSortType::Title:
        case IndexSortType::Album:
        case IndexSortType::Artist:
        case IndexSortType::Genre:
        case IndexSortType::Composer:
            return true;
    }
    return false;
}

void RebuildLibraryIndexes(tldb::DbEditBuffer& buffer) {
    RebuildLibraryIndexes(buffer, QLocale());
}

void RebuildLibraryIndexes(tldb::DbEditBuffer& buffer, const QLocale& collationLocale) {
    const WriterSections sections = FindWriterSections(buffer.View());
    if (!sections.trackSection) return;
    const std::vector<IndexSite> sites = FindIndexSites(buffer.View(), sections);
    if (sites.empty()) return;

    TableCache tables(buffer.View(), *sections.trackSection, collationLocale);
    // With no tracks nothing is sorted: every chunk will be dropped and For is never called.
    if (tables.HasTracks()) tables.Prepare(ReproducibleSortTypes(buffer.View(), sites));
    const IndexPairRules rules = SortingRules(buffer.View(), tables);
    std::vector<RebuiltSpan> spans;
    for (const IndexSite& site : sites)
        spans.push_back(
            *RebuildIndexSpan(buffer.View(), site, rules));  // these rules never give up
    // Runs only after every site's span was built from the unedited view, because each rewrite
    // shifts the bytes behind it.
    RewriteIndexSites(buffer, sites, spans);
}

}  // namespace tledit

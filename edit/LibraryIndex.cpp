#include "edit/LibraryIndex.h"

#include "db/DbLayout.h"
#include "edit/LibraryIndexSites.h"
#include "edit/LibraryIndexTables.h"
#include "edit/PlaylistSections.h"

#include <map>

namespace tledit {

namespace layout = tldb::layout;

namespace {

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

// The new contents of the span of a site's index chunks: each index chunk of a
// reproducible sort type rebuilt, each letter table rebuilt after the index it
// follows (or alone, by its own sort type), the others dropped; chunks of
// other types inside the span carried over as they are.
RebuiltSpan RebuildSpan(tldb::ByteView bytes, const IndexSite& site, TableCache& tables) {
    RebuiltSpan span;
    std::optional<quint32> previousIndexSortType;  // of a kept 52 right before
    bool previousIndexDropped = false;
    for (std::size_t i = site.firstIndexChunk; i <= site.lastIndexChunk; ++i) {
        const tldb::DataChunkRef& chunk = site.chunks[i];
        const QByteArrayView old(bytes.Data(chunk.start, chunk.totalSize), chunk.totalSize);
        if (!IsIndexChunk(chunk)) {
            span.bytes += old;
            previousIndexSortType.reset();
            previousIndexDropped = false;
            continue;
        }
        const bool isIndex = chunk.dataType == layout::kIndexType;
        const bool follows52 = !isIndex && (previousIndexSortType || previousIndexDropped);
        const quint32 sortType = follows52 && previousIndexSortType ? *previousIndexSortType
                                                                    : IndexSortTypeOf(bytes, chunk);
        const bool keep = tables.HasTracks() && IsReproducibleSortType(sortType) &&
                          !(follows52 && previousIndexDropped);
        if (keep) {
            const IndexTable& table = tables.For(sortType);
            span.bytes += isIndex ? BuildIndexChunk(table, old) : BuildLetterTableChunk(table, old);
        } else {
            --span.chunkCountDelta;
        }
        previousIndexSortType = isIndex && keep ? std::optional<quint32>(sortType) : std::nullopt;
        previousIndexDropped = isIndex && !keep;
    }
    return span;
}

}  // namespace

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
    if (tables.HasTracks()) tables.Prepare(ReproducibleSortTypes(buffer.View(), sites));
    std::vector<RebuiltSpan> spans;
    for (const IndexSite& site : sites)
        spans.push_back(RebuildSpan(buffer.View(), site, tables));
    RewriteIndexSites(buffer, sites, spans);
}

}  // namespace tledit

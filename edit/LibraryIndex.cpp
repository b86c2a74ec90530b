#include "edit/LibraryIndex.h"

#include "db/DbLayout.h"
#include "edit/LibraryIndexTables.h"
#include "edit/PlaylistSections.h"
#include "edit/SpliceEdits.h"

#include <map>

namespace tledit {

namespace layout = tldb::layout;

namespace {

constexpr qint64 kSortTypeField = 24;

// A master playlist that holds index chunks, and where they lie.
struct IndexSite {
  qint64 sectionStart = 0;
  tldb::PlaylistRef master;
  std::vector<tldb::DataChunkRef> chunks;  // all its data chunks
  std::size_t firstIndexChunk = 0;         // the span of chunks rewritten
  std::size_t lastIndexChunk = 0;
};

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

quint32 SortTypeOf(tldb::ByteView bytes, const tldb::DataChunkRef& chunk) {
  if (chunk.totalSize < kSortTypeField + 4) return 0;  // too short to name one: not reproducible
  return bytes.U32(chunk.start + kSortTypeField);
}

// Sorted tables, built once per sort type for all sites.
class TableCache {
 public:
  TableCache(tldb::ByteView bytes, const tldb::SectionRef& trackSection, const QLocale& locale)
      : sorter_(ReadTrackSortFacts(bytes, trackSection), MakeIndexCollator(locale)) {}
  bool HasTracks() const { return sorter_.TrackCount() > 0; }
  const IndexTable& For(quint32 sortType) {
    auto found = tables_.find(sortType);
    if (found == tables_.end()) found = tables_.emplace(sortType, sorter_.Build(sortType)).first;
    return found->second;
  }

 private:
  LibraryIndexSorter sorter_;
  std::map<quint32, IndexTable> tables_;
};

struct RebuiltSpan {
  QByteArray bytes;
  qint64 chunkCountDelta = 0;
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
    const quint32 sortType = follows52 && previousIndexSortType ? *previousIndexSortType : SortTypeOf(bytes, chunk);
    const bool keep = tables.HasTracks() && IsReproducibleSortType(sortType) && !(follows52 && previousIndexDropped);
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

// Same length: patched in place. Otherwise planned as a replacement, so that
// all sites are rewritten in one pass over the file.
void RewriteSite(tldb::DbEditBuffer& buffer, const IndexSite& site, const RebuiltSpan& span, SpliceEdits& edits) {
  const qint64 start = site.chunks[site.firstIndexChunk].start;
  const qint64 length = site.chunks[site.lastIndexChunk].End() - start;
  const QByteArrayView current(buffer.Bytes().constData() + start, length);
  if (current == QByteArrayView(span.bytes)) return;
  if (span.bytes.size() == length) {
    buffer.Patch(start, span.bytes);
    return;
  }
  const std::vector<qint64> enclosing = {0, site.sectionStart, site.master.start};
  edits.Insert(start, span.bytes, enclosing);
  edits.Remove(start, length, enclosing);
  if (span.chunkCountDelta != 0) {
    buffer.AddToCount(site.master.start + layout::kPlaylistDataCount, span.chunkCountDelta);
  }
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

void RebuildLibraryIndexes(tldb::DbEditBuffer& buffer) { RebuildLibraryIndexes(buffer, QLocale()); }

void RebuildLibraryIndexes(tldb::DbEditBuffer& buffer, const QLocale& collationLocale) {
  const WriterSections sections = FindWriterSections(buffer.View());
  if (!sections.trackSection) return;
  const std::vector<IndexSite> sites = FindIndexSites(buffer.View(), sections);
  if (sites.empty()) return;

  TableCache tables(buffer.View(), *sections.trackSection, collationLocale);
  std::vector<RebuiltSpan> spans;
  for (const IndexSite& site : sites) spans.push_back(RebuildSpan(buffer.View(), site, tables));
  SpliceEdits edits;
  for (std::size_t i = 0; i < sites.size(); ++i) RewriteSite(buffer, sites[i], spans[i], edits);
  edits.ApplyTo(buffer);
}

}  // namespace tledit

#include "edit/LibraryIndexSites.h"

#include "db/DbLayout.h"
#include "edit/PlaylistSections.h"
#include "edit/SpliceEdits.h"

namespace tledit {

namespace layout = tldb::layout;

namespace {

constexpr qint64 kSortTypeField = 24;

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
  if (chunk.totalSize < kSortTypeField + 4) return 0;
  return bytes.U32(chunk.start + kSortTypeField);
}

void RewriteIndexSites(tldb::DbEditBuffer& buffer, const std::vector<IndexSite>& sites,
                       const std::vector<RebuiltSpan>& spans) {
  SpliceEdits edits;
  for (std::size_t i = 0; i < sites.size(); ++i) RewriteSite(buffer, sites[i], spans[i], edits);
  edits.ApplyTo(buffer);
}

}  // namespace tledit

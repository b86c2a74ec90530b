/*
 * Reads the chunk tree of a database held in memory. The header leads to the sections, and each
 * section starts with a list chunk whose members are tracks or playlists. Tracks and playlists
 * hold data chunks, and a playlist's items follow its data chunks. Every Read*At goes through
 * ReadSizes, which checks the chunk against the end of its parent. The walks chain those reads by
 * TotalSize after RequireCountFits has checked their count. Finders stop at the first match, and
 * the List* helpers collect a whole walk into a vector; damage throws DbError::Damaged with the
 * chunk's offset.
 */
#include "db/ChunkTree.h"

#include "db/DbError.h"
#include "db/DbLayout.h"
#include "db/DbText.h"

#include <algorithm>

namespace tldb {
namespace {

// Smallest chunk of each kind: the fields the engine reads from it must lie
// inside its header (tracks: up to FileSize; playlists: up to MasterFlag;
// items: up to TrackId; data chunks: up to DataType).
constexpr qint64 kMinSectionBytes = layout::kSectionBytes;
// These values are passed to ReadSizes as the least HeaderSize, and to RequireCountFits as the
// least bytes per chunk; data chunks check theirs against TotalSize in ReadDataChunkAt instead.
constexpr qint64 kMinTrackBytes = layout::kTrackFieldsRead;
constexpr qint64 kMinPlaylistBytes = layout::kPlaylistMasterFlag + 1;
constexpr qint64 kMinDataChunkBytes = layout::kDataType + 4;
constexpr qint64 kMinItemBytes = layout::kItemTrackId + 4;

// HeaderSize and TotalSize as the chunk declares them, returned only once ReadSizes has checked
// them.
struct ChunkSizes {
    quint32 headerSize;
    quint32 totalSize;
};

// Reads HeaderSize and TotalSize of the chunk at `start` and checks that the
// chunk is at least `minBytes` long, that its header fits in it and that it
// ends by `bound`.
ChunkSizes ReadSizes(ByteView bytes, qint64 start, qint64 bound, qint64 minHeaderBytes,
                     const char* what) {
    // The two size fields must lie before the parent's end, not merely inside the file; this also
    // rejects a negative start.
    if (start < 0 || start + layout::kChunkStartBytes > bound) {
        throw DbError::Damaged(
            start, QStringLiteral("%1 chunk header reaches past its parent, which ends at %2")
                       .arg(QLatin1String(what))
                       .arg(bound));
    }
    const ChunkSizes sizes{bytes.U32(start + layout::kHeaderSize),
                           bytes.U32(start + layout::kTotalSize)};
    // Every fixed field the caller reads lies below minHeaderBytes, so this keeps those reads
    // inside this chunk's header.
    if (sizes.headerSize < minHeaderBytes) {
        throw DbError::Damaged(
            start, QStringLiteral("%1 chunk header of %2 bytes is shorter than %3 bytes")
                       .arg(QLatin1String(what))
                       .arg(sizes.headerSize)
                       .arg(minHeaderBytes));
    }
    // A chunk cannot claim a body of negative length, so FirstChild never lies past End.
    if (sizes.totalSize < sizes.headerSize) {
        throw DbError::Damaged(
            start, QStringLiteral("%1 chunk size %2 is smaller than its header (%3 bytes)")
                       .arg(QLatin1String(what))
                       .arg(sizes.totalSize)
                       .arg(sizes.headerSize));
    }
    // start is qint64, so adding the 32-bit TotalSize cannot wrap; e.g. start 100, TotalSize 50
    // and bound 140 end at 150 and throw.
    if (start + sizes.totalSize > bound) {
        throw DbError::Damaged(
            start, QStringLiteral("%1 chunk of %2 bytes reaches past its parent, which ends at %3")
                       .arg(QLatin1String(what))
                       .arg(sizes.totalSize)
                       .arg(bound));
    }
    return sizes;
}

}  // namespace

bool ItemChunkRef::IsGroupHeader() const {
    // Both conditions are needed: an item carrying the flag but a nonzero track id is read as a
    // track item.
    return (groupFlags & layout::kGroupHeaderFlag) != 0 && trackId == 0;
}

void RequireCountFits(qint64 first, quint32 count, qint64 bound, qint64 minChunkBytes,
                      const char* what) {
    // The product is compared with the bytes left, so with a 32-bit count it fits in qint64 and
    // nothing wraps. E.g. first 200, bound 1000, count 10 and minChunkBytes 100 need 1000 bytes
    // but have 800, and throw.
    if (first < 0 || first > bound || qint64(count) * minChunkBytes > bound - first) {
        // When first lies past bound, the message shows the bytes left as 0 rather than negative.
        throw DbError::Damaged(
            first, QStringLiteral("a count of %1 %2 chunks cannot fit in the %3 bytes left")
                       .arg(count)
                       .arg(QLatin1String(what))
                       .arg(std::max<qint64>(0, bound - first)));
    }
}

DbHeaderRef ReadDbHeader(ByteView bytes) {
    // The size fields and SectionCount must be readable first; the header must then cover them and
    // end inside the file, because the first section starts at HeaderSize.
    bytes.Require(0, layout::kDbSectionCount + 4, "database header");
    DbHeaderRef header{bytes.U32(layout::kHeaderSize), bytes.U32(layout::kTotalSize),
                       bytes.U32(layout::kDbSectionCount)};
    if (header.headerSize < layout::kDbSectionCount + 4 || header.headerSize > bytes.size()) {
        throw DbError::Damaged(
            0, QStringLiteral("database header size %1 does not fit the file of %2 bytes")
                   .arg(header.headerSize)
                   .arg(bytes.size()));
    }
    return header;
}

SectionRef ReadSectionAt(ByteView bytes, qint64 start, int index) {
    // Sections sit at the top level, so the whole file is their bound.
    const ChunkSizes sizes = ReadSizes(bytes, start, bytes.size(), kMinSectionBytes, "section");
    return SectionRef{index, start, sizes.headerSize, sizes.totalSize,
                      bytes.U32(start + layout::kSectionType)};
}

std::vector<SectionRef> ListSections(ByteView bytes) {
    const DbHeaderRef header = ReadDbHeader(bytes);
    std::vector<SectionRef> sections;
    // The reservation is capped by how many minimal sections the file could hold, so a huge
    // SectionCount does not allocate a huge vector.
    sections.reserve(std::min<qint64>(header.sectionCount, bytes.size() / kMinSectionBytes + 1));
    qint64 pos = header.headerSize;
    // Each section is at least kMinSectionBytes long, so pos moves forward every pass; the loop
    // ends at SectionCount or at the file's end, whichever comes first.
    for (quint32 i = 0; i < header.sectionCount && pos < bytes.size(); ++i) {
        sections.push_back(ReadSectionAt(bytes, pos, static_cast<int>(i)));
        pos = sections.back().End();
    }
    return sections;
}

std::optional<SectionRef> FindTrackSection(const std::vector<SectionRef>& sections) {
    for (const SectionRef& section : sections) {
        // Only the first type-1 section counts; any later one is ignored.
        if (section.type == layout::kTrackSectionType) return section;
    }
    return std::nullopt;
}

std::optional<SectionRef> FindPlaylistSectionAfterTracks(const std::vector<SectionRef>& sections) {
    const std::optional<SectionRef> tracks = FindTrackSection(sections);
    if (!tracks) return std::nullopt;
    // The search starts at the index after the track section, which matches this vector because
    // ListSections numbers each SectionRef by its position; a type-2 section before the tracks is
    // never chosen.
    for (std::size_t i = static_cast<std::size_t>(tracks->index) + 1; i < sections.size(); ++i) {
        if (sections[i].type == layout::kPlaylistSectionType) return sections[i];
    }
    return std::nullopt;
}

namespace {

// The first section, from the index-th one on, of the given type.
std::optional<SectionRef> FindSectionFrom(ByteView bytes, const DbHeaderRef& header, qint64 pos,
                                          quint32 index, quint32 type) {
    // index counts alongside pos, so a found section carries the same index ListSections would
    // give it.
    for (; index < header.sectionCount && pos < bytes.size(); ++index) {
        const SectionRef section = ReadSectionAt(bytes, pos, static_cast<int>(index));
        if (section.type == type) return section;
        pos = section.End();
    }
    return std::nullopt;
}

}  // namespace

std::optional<SectionRef> FindTrackSection(ByteView bytes) {
    const DbHeaderRef header = ReadDbHeader(bytes);
    return FindSectionFrom(bytes, header, header.headerSize, 0, layout::kTrackSectionType);
}

std::optional<SectionRef> FindPlaylistSectionAfterTracks(ByteView bytes) {
    const DbHeaderRef header = ReadDbHeader(bytes);
    const std::optional<SectionRef> tracks =
        FindSectionFrom(bytes, header, header.headerSize, 0, layout::kTrackSectionType);
    if (!tracks) return std::nullopt;
    // The search resumes right behind the track section at its index plus one, without rereading
    // the sections before it.
    return FindSectionFrom(bytes, header, tracks->End(), static_cast<quint32>(tracks->index) + 1,
                           layout::kPlaylistSectionType);
}

bool SectionHoldsPlaylists(quint32 sectionType) {
    return sectionType == layout::kPlaylistSectionType ||
           sectionType == layout::kPodcastSectionType ||
           sectionType == layout::kSmartPlaylistSectionType;
}

ListRef ReadSectionList(ByteView bytes, const SectionRef& section) {
    const qint64 start = section.ListStart();
    // The list's HeaderSize and count must lie inside the section, not just inside the file,
    // before they are read.
    if (start + layout::kListBytes > section.End()) {
        throw DbError::Damaged(
            start, QStringLiteral("list chunk reaches past its section, which ends at %1")
                       .arg(section.End()));
    }
    ListRef list{start, bytes.U32(start + layout::kHeaderSize),
                 bytes.U32(start + layout::kListCount), section.End()};
    // This keeps FirstMember, where the walk of tracks or playlists begins, inside the section.
    if (list.headerSize < layout::kListBytes || start + list.headerSize > section.End()) {
        throw DbError::Damaged(
            start, QStringLiteral(
                       "list chunk header of %1 bytes does not fit its section, which ends at %2")
                       .arg(list.headerSize)
                       .arg(section.End()));
    }
    return list;
}

TrackRef ReadTrackAt(ByteView bytes, qint64 start, qint64 bound) {
    const ChunkSizes sizes = ReadSizes(bytes, start, bound, kMinTrackBytes, "track");
    return TrackRef{start, sizes.headerSize, sizes.totalSize,
                    bytes.U32(start + layout::kTrackDataCount),
                    bytes.U32(start + layout::kTrackId)};
}

PlaylistRef ReadPlaylistAt(ByteView bytes, qint64 start, qint64 bound) {
    const ChunkSizes sizes = ReadSizes(bytes, start, bound, kMinPlaylistBytes, "playlist");
    // The flag's two bytes are read only when the header reaches them; a shorter header leaves
    // podcastFlag 0, so IsPodcasts is false for it.
    const bool holdsPodcastFlag = sizes.headerSize >= layout::kPlaylistPodcastFlag + 2;
    return PlaylistRef{
        start,
        sizes.headerSize,
        sizes.totalSize,
        bytes.U32(start + layout::kPlaylistDataCount),
        bytes.U32(start + layout::kPlaylistItemCount),
        bytes.U8(start + layout::kPlaylistMasterFlag),
        holdsPodcastFlag ? bytes.U16(start + layout::kPlaylistPodcastFlag) : quint16(0)};
}

DataChunkRef ReadDataChunkAt(ByteView bytes, qint64 start, qint64 bound) {
    // Only the size fields are required in the header; DataType may lie in the body, so TotalSize,
    // not HeaderSize, must reach past it.
    const ChunkSizes sizes = ReadSizes(bytes, start, bound, layout::kChunkStartBytes, "data");
    if (sizes.totalSize < kMinDataChunkBytes) {
        throw DbError::Damaged(
            start, QStringLiteral("data chunk of %1 bytes is too short to hold its type")
                       .arg(sizes.totalSize));
    }
    return DataChunkRef{start, sizes.headerSize, sizes.totalSize,
                        bytes.U32(start + layout::kDataType)};
}

ItemChunkRef ReadItemAt(ByteView bytes, qint64 start, qint64 bound) {
    // All the fields read below lie before kMinItemBytes, the end of TrackId, so they are inside
    // the checked header.
    const ChunkSizes sizes = ReadSizes(bytes, start, bound, kMinItemBytes, "item");
    ItemChunkRef item;
    item.start = start;
    item.headerSize = sizes.headerSize;
    item.totalSize = sizes.totalSize;
    item.dataCount = bytes.U32(start + layout::kItemDataCount);
    item.groupFlags = bytes.U16(start + layout::kItemGroupFlags);
    item.itemRef = bytes.U32(start + layout::kItemRef);
    item.trackId = bytes.U32(start + layout::kItemTrackId);
    return item;
}

TrackWalk WalkTracks(ByteView bytes, const SectionRef& trackSection) {
    const ListRef list = ReadSectionList(bytes, trackSection);
    // Tracks start behind the list header and must end by the section's end; the walk's
    // constructor throws if the count cannot fit there.
    return TrackWalk(bytes, list.FirstMember(), list.count, list.bound, kMinTrackBytes, "track");
}

PlaylistWalk WalkPlaylists(ByteView bytes, const SectionRef& playlistSection) {
    const ListRef list = ReadSectionList(bytes, playlistSection);
    return PlaylistWalk(bytes, list.FirstMember(), list.count, list.bound, kMinPlaylistBytes,
                        "playlist");
}

DataChunkWalk WalkDataChunks(ByteView bytes, const TrackRef& track) {
    // A parent's data chunks start behind its header and must end inside the parent.
    return DataChunkWalk(bytes, track.FirstChild(), track.dataCount, track.End(),
                         kMinDataChunkBytes, "data");
}

DataChunkWalk WalkDataChunks(ByteView bytes, const PlaylistRef& playlist) {
    return DataChunkWalk(bytes, playlist.FirstChild(), playlist.dataCount, playlist.End(),
                         kMinDataChunkBytes, "data");
}

DataChunkWalk WalkDataChunks(ByteView bytes, const ItemChunkRef& item) {
    return DataChunkWalk(bytes, item.FirstChild(), item.dataCount, item.End(), kMinDataChunkBytes,
                         "data");
}

qint64 ItemsStart(ByteView bytes, const PlaylistRef& playlist) {
    // The data chunks are read only to find where they end; with a DataCount of 0 the items start
    // at FirstChild.
    DataChunkWalk walk = WalkDataChunks(bytes, playlist);
    DataChunkRef chunk;
    while (walk.Next(chunk)) {
    }
    return walk.Position();
}

ItemWalk WalkItems(ByteView bytes, const PlaylistRef& playlist) {
    // Each call walks the playlist's data chunks again to find where its items start.
    return ItemWalk(bytes, ItemsStart(bytes, playlist), playlist.itemCount, playlist.End(),
                    kMinItemBytes, "item");
}

namespace {

template <typename Walk, typename Ref>
std::vector<Ref> Collect(Walk walk, quint32 count) {
    std::vector<Ref> refs;
    refs.reserve(count);  // the walk has checked that `count` chunks can fit
    Ref ref;
    while (walk.Next(ref))
        refs.push_back(ref);
    return refs;
}

}  // namespace

std::vector<TrackRef> ListTracks(ByteView bytes, const SectionRef& trackSection) {
    TrackWalk walk = WalkTracks(bytes, trackSection);
    // The list chunk is read a second time only for its count, the same bytes the walk was built
    // from.
    return Collect<TrackWalk, TrackRef>(walk, ReadSectionList(bytes, trackSection).count);
}

std::vector<PlaylistRef> ListPlaylists(ByteView bytes, const SectionRef& playlistSection) {
    PlaylistWalk walk = WalkPlaylists(bytes, playlistSection);
    return Collect<PlaylistWalk, PlaylistRef>(walk, ReadSectionList(bytes, playlistSection).count);
}

std::vector<DataChunkRef> ListDataChunks(ByteView bytes, const PlaylistRef& playlist) {
    return Collect<DataChunkWalk, DataChunkRef>(WalkDataChunks(bytes, playlist),
                                                playlist.dataCount);
}

std::vector<DataChunkRef> ListDataChunks(ByteView bytes, const TrackRef& track) {
    return Collect<DataChunkWalk, DataChunkRef>(WalkDataChunks(bytes, track), track.dataCount);
}

std::vector<ItemChunkRef> ListItems(ByteView bytes, const PlaylistRef& playlist) {
    return Collect<ItemWalk, ItemChunkRef>(WalkItems(bytes, playlist), playlist.itemCount);
}

// Any type outside these three ranges, such as 15, 16, 17 or 100, counts as not a string.
bool IsStringDataType(quint32 dataType) {
    return (dataType >= 1 && dataType <= 14) || (dataType >= 18 && dataType <= 31) ||
           (dataType >= 200 && dataType <= 204);
}

QString ReadStringText(ByteView bytes, const DataChunkRef& chunk) {
    // The 40-byte header must fit before StringSize is read; this also keeps the subtraction below
    // from going negative.
    if (chunk.totalSize < layout::kStringText) {
        throw DbError::Damaged(
            chunk.start,
            QStringLiteral("string data chunk of %1 bytes is shorter than its 40-byte header")
                .arg(chunk.totalSize));
    }
    const quint32 stringSize = bytes.U32(chunk.start + layout::kStringSize);
    // E.g. a 60-byte chunk leaves 20 bytes of text behind its 40-byte header, so a StringSize of
    // 22 throws.
    if (stringSize > chunk.totalSize - layout::kStringText) {
        throw DbError::Damaged(
            chunk.start, QStringLiteral("text of %1 bytes reaches past its data chunk of %2 bytes")
                             .arg(stringSize)
                             .arg(chunk.totalSize));
    }
    const char* text = bytes.Data(chunk.start + layout::kStringText, stringSize);
    // Only an encoding field equal to the UTF-8 value gives UTF-8; any other value is decoded as
    // UTF-16LE.
    if (bytes.U32(chunk.start + layout::kStringEncoding) == layout::kUtf8Encoding)
        return DecodeUtf8(text, stringSize);
    return DecodeUtf16Le(text, stringSize);
}

std::optional<QString> ReadPlaylistTitle(ByteView bytes, const PlaylistRef& playlist) {
    // Only the first type-1 chunk is read; a damaged title throws rather than yielding none.
    const std::optional<DataChunkRef> title =
        FindDataChunk(WalkDataChunks(bytes, playlist), layout::kTitleType);
    if (!title) return std::nullopt;
    return ReadStringText(bytes, *title);
}

std::optional<QString> ListedPlaylistTitle(ByteView bytes, const PlaylistRef& playlist,
                                           const QString& untitledMaster) {
    std::optional<QString> title = ReadPlaylistTitle(bytes, playlist);
    // A titled playlist keeps its own title; only a master without one takes the fallback, and an
    // empty fallback leaves it untitled like any other.
    if (!title && playlist.masterFlag != 0 && !untitledMaster.isEmpty()) return untitledMaster;
    return title;
}

}  // namespace tldb

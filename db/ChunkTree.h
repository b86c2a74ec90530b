#pragma once
#include "db/ByteView.h"

#include <QString>

#include <optional>
#include <vector>

// Typed, bounds-checked navigation over the chunk tree of a database held in
// memory. Every Ref is validated when it is read: its fields lie inside the
// bytes, its TotalSize is at least its HeaderSize and large enough for the
// fields read, and it ends inside its parent. Anything else throws
// DbError::Damaged naming the chunk's offset. Counts are checked against the
// bytes left before a walk starts, so a huge count fails fast.
namespace tldb {

struct DbHeaderRef {
    quint32 headerSize = 0;  // where the first section starts
    quint32 totalSize = 0;   // length of the file (as the header says)
    quint32 sectionCount = 0;
};

struct SectionRef {
    int index = 0;  // position among the sections, 0-based
    qint64 start = 0;
    quint32 headerSize = 0;
    quint32 totalSize = 0;
    quint32 type = 0;  // 1 tracks, 2 playlists, 3 playlists with podcast groups, ...
    qint64 End() const { return start + totalSize; }
    qint64 ListStart() const { return start + headerSize; }
};

// The track list or playlist list chunk that starts a section.
struct ListRef {
    qint64 start = 0;
    quint32 headerSize = 0;
    quint32 count = 0;  // TrackCount or PlaylistCount
    qint64 bound = 0;   // end of the enclosing section: members end here at the latest
    qint64 FirstMember() const { return start + headerSize; }
};

struct TrackRef {
    qint64 start = 0;
    quint32 headerSize = 0;
    quint32 totalSize = 0;
    quint32 dataCount = 0;
    quint32 trackId = 0;
    qint64 End() const { return start + totalSize; }
    qint64 FirstChild() const { return start + headerSize; }
};

struct PlaylistRef {
    qint64 start = 0;
    quint32 headerSize = 0;
    quint32 totalSize = 0;
    quint32 dataCount = 0;
    quint32 itemCount = 0;
    quint8 masterFlag = 0;
    quint16 podcastFlag = 0;  // 0 when the header is too short to hold it
    qint64 End() const { return start + totalSize; }
    qint64 FirstChild() const { return start + headerSize; }
    // The podcast playlist: the device lists it under Podcasts, grouped by show.
    bool IsPodcasts() const { return podcastFlag != 0; }
    // MasterFlag 0, not the podcast playlist, and at most two data chunks: may
    // receive songs, may be deleted.
    bool IsOrdinary() const { return masterFlag == 0 && !IsPodcasts() && dataCount <= 2; }
};

struct DataChunkRef {
    qint64 start = 0;
    quint32 headerSize = 0;
    quint32 totalSize = 0;
    quint32 dataType = 0;
    qint64 End() const { return start + totalSize; }
};

struct ItemChunkRef {
    qint64 start = 0;
    quint32 headerSize = 0;
    quint32 totalSize = 0;  // the next item starts at start + totalSize
    quint32 dataCount = 0;
    quint16 groupFlags = 0;  // offset 16
    quint32 itemRef = 0;
    quint32 trackId = 0;
    qint64 End() const { return start + totalSize; }
    qint64 FirstChild() const { return start + headerSize; }
    // A podcast group header names a group, not a track: flag 0x100, track id 0.
    bool IsGroupHeader() const;
};

DbHeaderRef ReadDbHeader(ByteView bytes);

// The sections, up to SectionCount, in file order. The walk also stops at the
// end of the file, so a header that counts more sections than exist is read
// as far as the sections go. A section reaching past the file is damage.
std::vector<SectionRef> ListSections(ByteView bytes);
// The section at `start` (the index-th); what ListSections reads one by one.
SectionRef ReadSectionAt(ByteView bytes, qint64 start, int index);
// The first section whose type is 1, or none.
std::optional<SectionRef> FindTrackSection(const std::vector<SectionRef>& sections);
// The first section of type 2 after the track section (where the playlists'
// items are read), or none.
std::optional<SectionRef> FindPlaylistSectionAfterTracks(const std::vector<SectionRef>& sections);
// The same, walking the sections only as far as needed, so damage behind the
// section sought does not stop a reader.
std::optional<SectionRef> FindTrackSection(ByteView bytes);
std::optional<SectionRef> FindPlaylistSectionAfterTracks(ByteView bytes);
// Types 2, 3 and 5 hold a playlist list; others (album list 4, ...) do not.
bool SectionHoldsPlaylists(quint32 sectionType);

ListRef ReadSectionList(ByteView bytes, const SectionRef& section);
TrackRef ReadTrackAt(ByteView bytes, qint64 start, qint64 bound);
PlaylistRef ReadPlaylistAt(ByteView bytes, qint64 start, qint64 bound);
DataChunkRef ReadDataChunkAt(ByteView bytes, qint64 start, qint64 bound);
ItemChunkRef ReadItemAt(ByteView bytes, qint64 start, qint64 bound);

// Walks `count` chunks laid back to back from `first`, each ending by `bound`.
// Next() reads the chunk at the current position with `read` and moves behind
// it by its TotalSize; a TotalSize of 0 cannot stall the walk because every Ref
// is at least as long as the fields read from it.
template <typename Ref, Ref (*Read)(ByteView, qint64, qint64)>
class ChunkWalk {
public:
    ChunkWalk(ByteView bytes, qint64 first, quint32 count, qint64 bound, qint64 minChunkBytes,
              const char* what = "member");
    bool Next(Ref& out) {
        if (index_ >= count_) return false;
        out = Read(bytes_, position_, bound_);
        position_ = out.start + out.totalSize;
        ++index_;
        return true;
    }
    qint64 Position() const { return position_; }  // behind the last chunk read
    quint32 Index() const { return index_; }

private:
    ByteView bytes_;
    qint64 position_;
    quint32 count_;
    quint32 index_ = 0;
    qint64 bound_;
};

// Throws DbError::Damaged when `count` chunks of at least `minChunkBytes` each
// cannot fit between `first` and `bound`.
void RequireCountFits(qint64 first, quint32 count, qint64 bound, qint64 minChunkBytes,
                      const char* what);

template <typename Ref, Ref (*Read)(ByteView, qint64, qint64)>
ChunkWalk<Ref, Read>::ChunkWalk(ByteView bytes, qint64 first, quint32 count, qint64 bound,
                                qint64 minChunkBytes, const char* what)
    : bytes_(bytes), position_(first), count_(count), bound_(bound) {
    RequireCountFits(first, count, bound, minChunkBytes, what);
}

using TrackWalk = ChunkWalk<TrackRef, &ReadTrackAt>;
using PlaylistWalk = ChunkWalk<PlaylistRef, &ReadPlaylistAt>;
using DataChunkWalk = ChunkWalk<DataChunkRef, &ReadDataChunkAt>;
using ItemWalk = ChunkWalk<ItemChunkRef, &ReadItemAt>;

// Walks set up from their parents.
TrackWalk WalkTracks(ByteView bytes, const SectionRef& trackSection);
PlaylistWalk WalkPlaylists(ByteView bytes, const SectionRef& playlistSection);
DataChunkWalk WalkDataChunks(ByteView bytes, const TrackRef& track);
DataChunkWalk WalkDataChunks(ByteView bytes, const PlaylistRef& playlist);
DataChunkWalk WalkDataChunks(ByteView bytes, const ItemChunkRef& item);
// The first data chunk of the type the walk meets, or none. Inline: writers
// call it for every item of every playlist.
inline std::optional<DataChunkRef> FindDataChunk(DataChunkWalk walk, quint32 dataType) {
    DataChunkRef chunk;
    while (walk.Next(chunk)) {
        if (chunk.dataType == dataType) return chunk;
    }
    return std::nullopt;
}
// A playlist's items start behind its DataCount data chunks.
ItemWalk WalkItems(ByteView bytes, const PlaylistRef& playlist);
qint64 ItemsStart(ByteView bytes, const PlaylistRef& playlist);

// Whole lists, for callers that prefer vectors (writers, the check tool).
std::vector<TrackRef> ListTracks(ByteView bytes, const SectionRef& trackSection);
std::vector<PlaylistRef> ListPlaylists(ByteView bytes, const SectionRef& playlistSection);
std::vector<DataChunkRef> ListDataChunks(ByteView bytes, const PlaylistRef& playlist);
std::vector<DataChunkRef> ListDataChunks(ByteView bytes, const TrackRef& track);
std::vector<ItemChunkRef> ListItems(ByteView bytes, const PlaylistRef& playlist);

// Data types that hold a text with the 40-byte string header: 1 to 14, 18 to
// 31 and the album list's 200 to 204 (15 and 16 are bare URLs, 17, 32, 50 to
// 53, 100 and 102 are binary).
bool IsStringDataType(quint32 dataType);
// The text of a string data chunk: UTF-16LE, or UTF-8 when its offset 24 is 2;
// it ends at the first zero code unit. StringSize reaching past the chunk is damage.
QString ReadStringText(ByteView bytes, const DataChunkRef& chunk);
// The playlist's title: the text of its first data chunk of type 1, or none.
std::optional<QString> ReadPlaylistTitle(ByteView bytes, const PlaylistRef& playlist);
// The title a playlist is listed under: its own; for a master playlist without
// one (some tools write none) `untitledMaster`, unless that is empty.
std::optional<QString> ListedPlaylistTitle(ByteView bytes, const PlaylistRef& playlist,
                                           const QString& untitledMaster);

}  // namespace tldb

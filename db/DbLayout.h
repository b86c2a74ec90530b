#pragma once
#include <QtGlobal>

// Offsets of the database fields the engine reads or writes, counted from the
// first byte of the chunk that holds them. All integers are little-endian.
namespace tldb::layout {

// Every chunk: 4-byte tag, HeaderSize at 4, TotalSize (or a count, for list chunks) at 8.
constexpr qint64 kTag = 0;
constexpr qint64 kHeaderSize = 4;
constexpr qint64 kTotalSize = 8;

// Database header chunk: the first 48 bytes are what the engine touches.
constexpr qint64 kDbHeaderBytes = 48;
constexpr qint64 kDbSectionCount = 20;

// Section chunk (16 bytes read).
constexpr qint64 kSectionBytes = 16;
constexpr qint64 kSectionType = 12;
constexpr quint32 kTrackSectionType = 1;
constexpr quint32 kPlaylistSectionType = 2;
constexpr quint32 kPodcastSectionType = 3;  // playlists, podcasts grouped
constexpr quint32 kSmartPlaylistSectionType = 5;

// Track list and playlist list chunks: their offset 8 is the member count.
constexpr qint64 kListBytes = 12;
constexpr qint64 kListCount = 8;

// Track chunk ("mhit").
constexpr qint64 kTrackDataCount = 12;
constexpr qint64 kTrackId = 16;
constexpr qint64 kTrackFileTypeCode = 24;
constexpr qint64 kTrackVbrFlag = 28;
constexpr qint64 kTrackRating = 31;
constexpr qint64 kTrackModifiedTime = 32;
constexpr qint64 kTrackFileSize = 36;
constexpr qint64 kTrackDuration = 40;
constexpr qint64 kTrackNumber = 44;
constexpr qint64 kTrackDiscNumber = 92;  // libgpod's mhit layout
constexpr qint64 kTrackAddedTime = 104;
constexpr qint64 kTrackMediaKind = 208;
// The readers need the fields up to FileSize; a header shorter than this is damaged.
constexpr qint64 kTrackFieldsRead = 40;
constexpr quint32 kNewTrackHeaderSize = 328;

// Data chunk ("mhod"): 24-byte header.
constexpr qint64 kDataHeaderBytes = 24;
constexpr qint64 kDataType = 12;
// String data chunk body.
constexpr qint64 kStringEncoding =
    24;  // 2 = the text is UTF-8 (some tools write that); else UTF-16LE
constexpr qint64 kStringSize = 28;
constexpr qint64 kStringText = 40;
constexpr quint32 kUtf8Encoding = 2;
// Index chunk (type 52).
constexpr qint64 kIndexEntryCount = 28;
// Position chunk (type 100 under an item), 44 bytes.
constexpr qint64 kPosition = 24;
constexpr qint64 kPositionChunkBytes = 44;

// Playlist chunk ("mhyp"): 112 bytes read.
constexpr qint64 kPlaylistBytes = 112;
constexpr qint64 kPlaylistDataCount = 12;
constexpr qint64 kPlaylistItemCount = 16;
constexpr qint64 kPlaylistMasterFlag = 20;
constexpr quint32 kNewPlaylistHeaderSize = 108;

// Item chunk ("mhip"), 76 bytes, and its position chunk: 120 bytes in all.
constexpr qint64 kItemBytes = 76;
constexpr qint64 kItemDataCount = 12;
constexpr qint64 kItemGroupFlags = 16;  // 0x100: podcast group header (track id 0, string child)
constexpr qint64 kItemRef = 20;
constexpr qint64 kItemTrackId = 24;
constexpr qint64 kItemWithPosition = 120;
constexpr quint16 kGroupHeaderFlag = 0x100;

// Data types.
constexpr quint32 kTitleType = 1;
constexpr quint32 kLocationType = 2;
constexpr quint32 kAlbumType = 3;
constexpr quint32 kArtistType = 4;
constexpr quint32 kGenreType = 5;
constexpr quint32 kFileTypeType = 6;
constexpr quint32 kCommentType = 8;
constexpr quint32 kComposerType = 12;
constexpr quint32 kIndexType = 52;
constexpr quint32 kLetterTableType = 53;
constexpr quint32 kColumnOrPositionType = 100;

}  // namespace tldb::layout

#pragma once
#include <QtGlobal>

// Offsets of the database fields the engine reads or writes, counted from the
// first byte of the chunk that holds them. All integers are little-endian.
namespace tldb::layout {

// Every chunk: 4-byte tag, HeaderSize at 4, TotalSize (or a count, for list chunks) at 8.
constexpr qint64 kTag = 0;
constexpr qint64 kHeaderSize = 4;
constexpr qint64 kTotalSize = 8;
constexpr qint64 kChunkStartBytes = 12;  // tag, HeaderSize, TotalSize: in every chunk

// Database header chunk: the first 48 bytes are what the engine touches.
constexpr qint64 kDbHeaderBytes = 48;
constexpr qint64 kDbAlwaysOne = 12;  // 1 in the databases iTunes and libgpod write
constexpr qint64 kDbVersion = 16;
constexpr qint64 kDbSectionCount = 20;
constexpr qint64 kDbId = 24;               // 64 bits
constexpr qint64 kDbHashingScheme = 0x30;  // 16 bits: 1 hash58, 2 hash72, 3 hashAB, 0 none
constexpr quint32 kNewDbHeaderSize = 104;
constexpr quint32 kNewDbVersion = 0x13;

// Section chunk (16 bytes read).
constexpr qint64 kSectionBytes = 16;
constexpr qint64 kSectionType = 12;
constexpr quint32 kTrackSectionType = 1;
constexpr quint32 kPlaylistSectionType = 2;
constexpr quint32 kPodcastSectionType = 3;  // playlists, podcasts grouped
constexpr quint32 kSmartPlaylistSectionType = 5;
constexpr quint32 kNewSectionHeaderSize = 96;

// Track list and playlist list chunks: their offset 8 is the member count.
constexpr qint64 kListBytes = 12;
constexpr qint64 kListCount = 8;
constexpr quint32 kNewListHeaderSize = 92;

// Track chunk ("mhit").
constexpr qint64 kTrackDataCount = 12;
constexpr qint64 kTrackId = 16;
constexpr qint64 kTrackAlwaysOne = 20;
constexpr qint64 kTrackFileTypeCode = 24;
constexpr qint64 kTrackVbrFlag = 28;
constexpr qint64 kTrackMp3Flag = 29;
constexpr qint64 kTrackRating = 31;
constexpr qint64 kTrackModifiedTime = 32;
constexpr qint64 kTrackFileSize = 36;
constexpr qint64 kTrackDuration = 40;
constexpr qint64 kTrackNumber = 44;
constexpr qint64 kTrackYear = 52;
constexpr qint64 kTrackBitRate = 56;
constexpr qint64 kTrackSampleRateFixed = 60;  // Hz × 65536, kept to 32 bits
constexpr qint64 kTrackDiscNumber = 92;       // libgpod's mhit layout
constexpr qint64 kTrackAddedTime = 104;
constexpr qint64 kTrackFixedValue = 112;  // 64 bits, kTrackFixedValueBits, again at 168
constexpr qint64 kTrackKindMarker126 = 126;
constexpr qint64 kTrackSampleRate = 136;  // Hz, written for MP3 and WAV
constexpr qint64 kTrackKindMarker144 = 144;
constexpr qint64 kTrackKindMarker146 = 146;
constexpr qint64 kTrackAlwaysTwo = 164;  // 8 bits
constexpr qint64 kTrackFixedValueAgain = 168;
constexpr qint64 kTrackVideoFlag = 177;
constexpr qint64 kTrackAlwaysOneByte = 178;
constexpr qint64 kTrackAlways528 = 184;
constexpr qint64 kTrackMediaKind = 208;
constexpr quint64 kTrackFixedValueBits = 0x3F702A9539592E0Cull;
// The readers need the fields up to FileSize; a header shorter than this is damaged.
constexpr qint64 kTrackFieldsRead = 40;
constexpr quint32 kNewTrackHeaderSize = 328;

// Data chunk ("mhod"): 24-byte header.
constexpr qint64 kDataHeaderBytes = 24;
constexpr qint64 kDataType = 12;
constexpr qint64 kDataUnnamed = 16;  // 8 bytes, zero in the chunks this system writes
// String data chunk body.
constexpr qint64 kStringEncoding =
    24;  // 2 = the text is UTF-8 (some tools write that); else UTF-16LE
constexpr qint64 kStringSize = 28;
constexpr qint64 kStringAlwaysOne = 32;
constexpr qint64 kStringText = 40;
constexpr quint32 kUtf16Encoding = 1;
constexpr quint32 kUtf8Encoding = 2;
// Index chunk (type 52): 40 unnamed bytes behind the count, then 4-byte entries.
constexpr qint64 kIndexSortType = 24;
constexpr qint64 kIndexEntryCount = 28;
constexpr qint64 kIndexEntries = 72;
constexpr qint64 kIndexEntryBytes = 4;
// Letter table (type 53): the sort type and run count where an index chunk has
// them, 8 unnamed bytes, then runs of 12 bytes: a 16-bit letter, two zero bytes,
// the first index entry of the run (0-based) and the run's length in entries.
constexpr qint64 kLetterRunCount = 28;
constexpr qint64 kLetterRuns = 40;
constexpr qint64 kLetterRunBytes = 12;
constexpr qint64 kLetterRunLetter = 0;
constexpr qint64 kLetterRunFirst = 4;
constexpr qint64 kLetterRunLength = 8;
// Position chunk (type 100 under an item), 44 bytes.
constexpr qint64 kPosition = 24;
constexpr qint64 kPositionChunkBytes = 44;
// Column chunk (type 100 under a playlist): view settings from offset 40, 648 bytes.
constexpr qint64 kColumnSettings = 40;
constexpr qint64 kColumnChunkBytes = 648;

// Playlist chunk ("mhyp"): 112 bytes read.
constexpr qint64 kPlaylistBytes = 112;
constexpr qint64 kPlaylistDataCount = 12;
constexpr qint64 kPlaylistItemCount = 16;
constexpr qint64 kPlaylistMasterFlag = 20;
constexpr qint64 kPlaylistCreatedTime = 24;
constexpr qint64 kPlaylistCreatedTime64 = 32;  // the same, 64 bits
constexpr qint64 kPlaylistStringCount = 40;
constexpr qint64 kPlaylistPodcastFlag = 42;  // 16 bits; 1: the podcast playlist
constexpr qint64 kPlaylistSortOrder = 44;    // 16 bits
constexpr quint32 kNewPlaylistHeaderSize = 108;

// Item chunk ("mhip"), 76 bytes, and its position chunk: 120 bytes in all.
constexpr qint64 kItemBytes = 76;
constexpr qint64 kItemDataCount = 12;
constexpr qint64 kItemGroupFlags = 16;  // 0x100: podcast group header (track id 0, string child)
constexpr qint64 kItemRef = 20;
constexpr qint64 kItemTrackId = 24;
constexpr qint64 kItemAddedTime = 28;
constexpr qint64 kItemGroupLink = 32;  // an episode: the group id (offset 20) of its header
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
constexpr quint32 kSortArtistType = 23;
constexpr quint32 kSortTitleType = 27;
constexpr quint32 kSortAlbumType = 28;
constexpr quint32 kSortComposerType = 30;
constexpr quint32 kIndexType = 52;
constexpr quint32 kLetterTableType = 53;
constexpr quint32 kColumnOrPositionType = 100;

}  // namespace tldb::layout

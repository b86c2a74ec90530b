/*
 * Rewrites a track's text data chunks from edited song information while keeping its chunks of
 * every other type. ReadOldDataChunks splits the track's chunks into the texts the table writes
 * and the rest. Resolve turns "Unknow" placeholders back into absent texts and lists the sort
 * forms of texts that change. BuildDataChunks writes the new texts, then the kept chunks.
 * RewriteSongInfoIn swaps these into the track and rebuilds the library indexes. In
 * RewriteSongInfo, the check callback sets trackId, which the edit callback reads, so the check
 * has to run before the edit.
 */
#include "edit/RewriteSongInfo.h"

#include "db/ChunkTree.h"
#include "db/ChunkWriter.h"
#include "db/DbLayout.h"
#include "db/TSongInfo.h"
#include "edit/DatabaseRewrite.h"
#include "edit/LibraryIndex.h"
#include "edit/SongTextChunks.h"
#include "edit/TrackLookup.h"
#include "edit/WriterInputs.h"

#include <algorithm>
#include <map>

namespace tledit {

namespace layout = tldb::layout;

namespace {

SongTexts TextsOf(const TSongInfoType& info) {
    return {.title = info.Title,
            .artist = info.Artist,
            .composer = info.Composer,
            .album = info.Album,
            .genre = info.Genre,
            .fileType = info.FileType,
            .comment = info.Comment,
            .location = info.Location};
}

void RequireSongInputs(const TSongInfoType& info, int rating) {
    // Each text and then the rating are checked before anything in the buffer is read.
    for (const QString* text : TextsOf(info).InFileOrder())
        RequireWritableText(*text, "a song text");
    RequireRating(rating);
}

// The texts the song list shows as "Unknow" when a track lacks them, with the
// sort form other programs (libgpod, iTunes) store beside some of them.
struct ShownText {
    quint32 dataType;
    // A pointer to member, so that one table drives both Resolve and WithoutPlaceholders.
    QString TSongInfoType::*text;
    // Genre and comment have sortType 0: a change to them drops no sort form.
    quint32 sortType;  // 0: none
};

constexpr ShownText kShownTexts[] = {
    {layout::kTitleType, &TSongInfoType::Title, 27},
    {layout::kArtistType, &TSongInfoType::Artist, 23},
    {layout::kComposerType, &TSongInfoType::Composer, 30},
    {layout::kAlbumType, &TSongInfoType::Album, 28},
    {layout::kGenreType, &TSongInfoType::Genre, 0},
    {layout::kCommentType, &TSongInfoType::Comment, 0},
};

// Also covers file type and location, which kShownTexts lacks. Chunks of these types are rebuilt
// from the new information, never carried over.
bool WrittenByTable(quint32 dataType) {
    return dataType == layout::kTitleType || dataType == layout::kArtistType ||
           dataType == layout::kComposerType || dataType == layout::kAlbumType ||
           dataType == layout::kGenreType || dataType == layout::kFileTypeType ||
           dataType == layout::kCommentType || dataType == layout::kLocationType;
}

// The track's data chunks: the texts of the types the table writes (the last
// chunk of a type counts, as for the catalogue reader) and every other chunk.
struct OldDataChunks {
    std::map<quint32, QString> texts;
    std::vector<tldb::DataChunkRef> others;
};

OldDataChunks ReadOldDataChunks(tldb::ByteView bytes, const tldb::TrackRef& track) {
    OldDataChunks old;
    for (const tldb::DataChunkRef& chunk : tldb::ListDataChunks(bytes, track)) {
        if (WrittenByTable(chunk.dataType)) {
            // Assigning into the map overwrites, so when a type occurs twice the last chunk's text
            // wins.
            old.texts[chunk.dataType] = tldb::ReadStringText(bytes, chunk);
        } else {
            old.others.push_back(chunk);
        }
    }
    return old;
}

// "Unknow" handed back for a text the track does not have stays absent; the
// sort form of a text that really changes is dropped.
struct ResolvedTexts {
    TSongInfoType info;
    std::vector<quint32> staleSortForms;
};

ResolvedTexts Resolve(const TSongInfoType& info, const OldDataChunks& old) {
    ResolvedTexts resolved{info, {}};
    for (const ShownText& shown : kShownTexts) {
        QString& text = resolved.info.*shown.text;
        const auto stored = old.texts.find(shown.dataType);
        // E.g. a track without an artist chunk, given the artist "Unknow", gets an empty artist; a
        // stored artist that really reads "Unknow" is kept.
        if (stored == old.texts.end() && text == tldb::kUnknownText) text.clear();
        const QString oldText = stored == old.texts.end() ? QString() : stored->second;
        // An absent text compared with a cleared placeholder is equal, so removing a placeholder
        // drops no sort form.
        if (shown.sortType != 0 && text != oldText)
            resolved.staleSortForms.push_back(shown.sortType);
    }
    return resolved;
}

struct NewDataChunks {
    QByteArray bytes;
    quint32 count = 0;
};

NewDataChunks BuildDataChunks(tldb::ByteView bytes, const ResolvedTexts& resolved,
                              const OldDataChunks& old) {
    tldb::ChunkWriter writer;
    NewDataChunks chunks;
    // The count starts with the text chunks just written and grows by one for each kept chunk.
    chunks.count = AppendSongTextChunks(writer, TextsOf(resolved.info));
    const auto& stale = resolved.staleSortForms;
    for (const tldb::DataChunkRef& chunk : old.others) {
        // Stale sort forms are dropped; every other chunk is copied byte for byte, in its old
        // order.
        if (std::find(stale.begin(), stale.end(), chunk.dataType) != stale.end()) continue;
        writer.AppendBytes(bytes.Bytes(chunk.start, chunk.totalSize));
        ++chunks.count;
    }
    chunks.bytes = writer.Take();
    return chunks;
}

}  // namespace

TSongInfoType WithoutPlaceholders(const TSongInfoType& info, const TSongInfoType& stored) {
    TSongInfoType result = info;
    for (const ShownText& shown : kShownTexts) {
        QString& text = result.*shown.text;
        // Same rule as Resolve, but judged on the stored information, where an absent text is
        // empty, so it needs no buffer.
        if (text == tldb::kUnknownText && (stored.*shown.text).isEmpty()) text.clear();
    }
    return result;
}

bool RewriteSongInfoIn(tldb::DbEditBuffer& buffer, quint32 trackId, const TSongInfoType& info,
                       int rating) {
    RequireSongInputs(info, rating);
    const std::optional<FoundTrack> found = FindTrackById(buffer.View(), trackId);
    // An unknown id returns false, with the buffer untouched.
    if (!found) return false;
    const tldb::TrackRef& track = found->track;
    const OldDataChunks old = ReadOldDataChunks(buffer.View(), track);
    const NewDataChunks chunks = BuildDataChunks(buffer.View(), Resolve(info, old), old);
    const std::vector<qint64> enclosing{0, found->trackSection.start, track.start};
    // Every child of the track is replaced. The enclosing starts let the database header, the
    // track section and the track follow the change in size.
    buffer.RemoveWithin(track.FirstChild(), track.End() - track.FirstChild(), enclosing);
    buffer.InsertWithin(track.FirstChild(), chunks.bytes, enclosing);
    buffer.SetU32(track.start + layout::kTrackDataCount, chunks.count);
    // FileSize is narrowed to 32 bits.
    buffer.SetU32(track.start + layout::kTrackFileSize, quint32(info.FileSize));
    // RequireSongInputs limited the rating to 0..100, so it fits the single byte.
    buffer.SetU8(track.start + layout::kTrackRating, quint8(rating));
    // The index chunks sort by title, artist, album, genre and composer.
    RebuildLibraryIndexes(buffer);
    return true;
}

tldb::DbStatus RewriteSongInfo(const QString& dbFile, const QString& trackIdText,
                               const TSongInfoType& info, int rating, bool* found) {
    // Filled by the check callback and read by the edit callback.
    quint32 trackId = 0;
    return RewriteDatabase(
        dbFile,
        [&](tldb::DbEditBuffer& buffer) {
            const bool changed = RewriteSongInfoIn(buffer, trackId, info, rating);
            if (found) *found = changed;
            return changed;
        },
        [&] {
            trackId = ParseTrackIdText(trackIdText);
            RequireSongInputs(info, rating);
        });
}

}  // namespace tledit

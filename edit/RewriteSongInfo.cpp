#include "edit/RewriteSongInfo.h"

#include "db/ChunkWriter.h"
#include "db/DbLayout.h"
#include "edit/DatabaseRewrite.h"
#include "edit/LibraryIndex.h"
#include "edit/SongTextChunks.h"
#include "edit/TrackLookup.h"
#include "edit/WriterInputs.h"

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
    for (const QString* text : TextsOf(info).InFileOrder())
        RequireWritableText(*text, "a song text");
    RequireRating(rating);
}

}  // namespace

SongDataChunks BuildSongDataChunks(const TSongInfoType& info) {
    SongDataChunks chunks;
    tldb::ChunkWriter writer;
    chunks.count = AppendSongTextChunks(writer, TextsOf(info));
    chunks.bytes = writer.Take();
    return chunks;
}

bool RewriteSongInfoIn(tldb::DbEditBuffer& buffer, quint32 trackId, const TSongInfoType& info,
                       int rating) {
    RequireSongInputs(info, rating);
    const std::optional<FoundTrack> found = FindTrackById(buffer.View(), trackId);
    if (!found) return false;
    const tldb::TrackRef& track = found->track;
    const SongDataChunks chunks = BuildSongDataChunks(info);
    const std::vector<qint64> enclosing{0, found->trackSection.start, track.start};
    buffer.RemoveWithin(track.FirstChild(), track.End() - track.FirstChild(), enclosing);
    buffer.InsertWithin(track.FirstChild(), chunks.bytes, enclosing);
    buffer.SetU32(track.start + layout::kTrackDataCount, chunks.count);
    buffer.SetU32(track.start + layout::kTrackFileSize, quint32(info.FileSize));
    buffer.SetU8(track.start + layout::kTrackRating, quint8(rating));
    // The index chunks sort by title, artist, album, genre and composer.
    RebuildLibraryIndexes(buffer);
    return true;
}

tldb::DbStatus RewriteSongInfo(const QString& dbFile, const QString& trackIdText,
                               const TSongInfoType& info, int rating, bool* found) {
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

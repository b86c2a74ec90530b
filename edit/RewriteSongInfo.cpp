#include "edit/RewriteSongInfo.h"

#include "db/ChunkWriter.h"
#include "db/DbLayout.h"
#include "edit/DatabaseRewrite.h"
#include "edit/LibraryIndex.h"
#include "edit/TrackLookup.h"
#include "edit/WriterInputs.h"

namespace tledit {

namespace layout = tldb::layout;

namespace {

struct SongText {
    quint32 dataType;
    const QString* text;
    bool always;
};

std::vector<SongText> SongTexts(const TSongInfoType& info) {
    return {{layout::kTitleType, &info.Title, true},
            {layout::kArtistType, &info.Artist, false},
            {layout::kComposerType, &info.Composer, false},
            {layout::kAlbumType, &info.Album, false},
            {layout::kGenreType, &info.Genre, false},
            {layout::kFileTypeType, &info.FileType, true},
            {layout::kCommentType, &info.Comment, false},
            {layout::kLocationType, &info.Location, true}};
}

void RequireSongInputs(const TSongInfoType& info, int rating) {
    for (const SongText& text : SongTexts(info))
        RequireWritableText(*text.text, "a song text");
    RequireRating(rating);
}

}  // namespace

SongDataChunks BuildSongDataChunks(const TSongInfoType& info) {
    SongDataChunks chunks;
    tldb::ChunkWriter writer;
    for (const SongText& text : SongTexts(info)) {
        if (!text.always && text.text->isEmpty()) continue;
        writer.AppendStringData(text.dataType, *text.text);
        ++chunks.count;
    }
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

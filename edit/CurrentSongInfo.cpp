/*
 * Reads a track's text fields, file size and rating, applies the requested changes on top of them,
 * and writes the whole set back with RewriteSongInfoIn in one database rewrite. The edit step uses
 * the track id that the check step parses, so the check step has to run first. When the id names
 * no track, nothing is written.
 */
#include "edit/CurrentSongInfo.h"

#include "db/DbLayout.h"
#include "edit/DatabaseRewrite.h"
#include "edit/RewriteSongInfo.h"
#include "edit/TrackLookup.h"
#include "edit/WriterInputs.h"

namespace tledit {

namespace layout = tldb::layout;

namespace {

// Maps a data chunk's type to the field it fills; any other type gives null, and that chunk is
// skipped.
QString* SlotFor(TSongInfoType& info, quint32 dataType) {
    switch (dataType) {
        case layout::kTitleType:
            return &info.Title;
        case layout::kLocationType:
            return &info.Location;
        case layout::kAlbumType:
            return &info.Album;
        case layout::kArtistType:
            return &info.Artist;
        case layout::kGenreType:
            return &info.Genre;
        case layout::kFileTypeType:
            return &info.FileType;
        case layout::kCommentType:
            return &info.Comment;
        case layout::kComposerType:
            return &info.Composer;
        default:
            return nullptr;
    }
}

// An unset change leaves the field as read; a set change replaces it, even when it is empty.
void Apply(const std::optional<QString>& change, QString& field) {
    if (change) field = *change;
}

void RequireChanges(const SongInfoChanges& changes) {
    if (changes.title && changes.title->isEmpty()) {
        throw tldb::DbError::InvalidArgument(QStringLiteral("a song's title cannot be empty"));
    }
    if (changes.fileSize && *changes.fileSize < 0) {
        throw tldb::DbError::InvalidArgument(QStringLiteral("a file size cannot be negative"));
    }
    if (changes.rating) RequireRating(*changes.rating);
}

}  // namespace

std::optional<CurrentSongInfo> ReadCurrentSongInfo(tldb::ByteView bytes, quint32 trackId) {
    const std::optional<FoundTrack> found = FindTrackById(bytes, trackId);
    if (!found) return std::nullopt;
    CurrentSongInfo current;
    current.info.FileSize = qint32(bytes.U32(found->track.start + layout::kTrackFileSize));
    current.rating = bytes.U8(found->track.start + layout::kTrackRating);
    // When two chunks share a type, the later one in file order wins.
    for (const tldb::DataChunkRef& chunk : tldb::ListDataChunks(bytes, found->track)) {
        if (QString* slot = SlotFor(current.info, chunk.dataType))
            *slot = tldb::ReadStringText(bytes, chunk);
    }
    return current;
}

tldb::DbStatus ChangeSongInfo(const QString& dbFile, const QString& trackIdText,
                              const SongInfoChanges& changes, bool* found) {
    quint32 trackId = 0;
    return RewriteDatabase(
        dbFile,
        [&](tldb::DbEditBuffer& buffer) {
            std::optional<CurrentSongInfo> current = ReadCurrentSongInfo(buffer.View(), trackId);
            // This reports whether the id names a track, even when nothing is written.
            if (found) *found = current.has_value();
            if (!current) return false;
            TSongInfoType& info = current->info;
            Apply(changes.title, info.Title);
            Apply(changes.artist, info.Artist);
            Apply(changes.album, info.Album);
            Apply(changes.genre, info.Genre);
            Apply(changes.comment, info.Comment);
            Apply(changes.composer, info.Composer);
            if (changes.fileSize) info.FileSize = *changes.fileSize;
            // Without a rating change, the stored rating is written back unchanged.
            return RewriteSongInfoIn(buffer, trackId, info,
                                     changes.rating.value_or(current->rating));
        },
        [&] {
            // Sets trackId for the edit step, and throws when the text is no track id or a change
            // is invalid: an empty title, a negative size, or a rating that RequireRating refuses.
            trackId = ParseTrackIdText(trackIdText);
            RequireChanges(changes);
        });
}

}  // namespace tledit

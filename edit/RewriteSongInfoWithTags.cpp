/*
 * Saves edited song information both into an MP3 file's ID3 tags and into the database, inside one
 * database rewrite. Placeholders are removed against the track's current information, and the
 * genre is respelled. The tags are then written, and the file size they produce is stored on the
 * track. A failed tag write throws before the track is changed.
 */
#include "edit/RewriteSongInfoWithTags.h"

#include "edit/CurrentSongInfo.h"
#include "edit/DatabaseRewrite.h"
#include "edit/RewriteSongInfo.h"
#include "edit/WriterInputs.h"
#include "media/Id3TagWriter.h"
#include "media/Id3TagWriterTexts.h"

#include <QFileInfo>

namespace tledit {
namespace {

tlmedia::SongTagTexts TagTextsOf(const TSongInfoType& info) {
    return tlmedia::SongTagTexts{.title = info.Title,
                                 .artist = info.Artist,
                                 .album = info.Album,
                                 .genre = info.Genre,
                                 .comment = info.Comment,
                                 .composer = info.Composer};
}

}  // namespace

bool CanWriteSongTags(const QString& musicFile) {
    const QFileInfo file(musicFile);
    // Only an existing regular file whose suffix is mp3, in any letter case, qualifies.
    return file.isFile() && file.suffix().compare(u"mp3", Qt::CaseInsensitive) == 0;
}

tldb::DbStatus RewriteSongInfoWithTags(const QString& dbFile, const QString& trackIdText,
                                       const TSongInfoType& info, int rating,
                                       const QString& musicFile, SongInfoSaved* saved) {
    quint32 trackId = 0;
    return RewriteDatabase(
        dbFile,
        [&](tldb::DbEditBuffer& buffer) {
            const std::optional<CurrentSongInfo> current =
                ReadCurrentSongInfo(buffer.View(), trackId);
            // `found` is reported even when the edit stops here.
            if (saved) saved->found = current.has_value();
            if (!current) return false;
            TSongInfoType final = WithoutPlaceholders(info, current->info);
            // Respelled before both the tag write and the database edit, so both store the same
            // genre text.
            final.Genre = tlmedia::Id3v1GenreSpelling(final.Genre);
            const tlmedia::TagWriteResult tags =
                tlmedia::WriteSongTags(musicFile, TagTextsOf(final));
            if (!tags.ok) {
                throw tldb::DbError::Io(
                    musicFile, QStringLiteral("the ID3 tags could not be written: ") + tags.error);
            }
            // Writing tags changes the file's size; the database gets the new size, narrowed to
            // qint32.
            final.FileSize = qint32(tags.fileSize);
            if (saved) {
                saved->info = final;
                saved->fileSize = tags.fileSize;
            }
            // The database gets exactly the texts written to the tags.
            return RewriteSongInfoIn(buffer, trackId, final, rating);
        },
        [&] {
            trackId = ParseTrackIdText(trackIdText);
            // Only the six tag texts are checked here. File type and location are checked later by
            // RewriteSongInfoIn through RequireSongInputs.
            for (const QString* text : {&info.Title, &info.Artist, &info.Album, &info.Genre,
                                        &info.Comment, &info.Composer})
                RequireWritableText(*text, "a song text");
            RequireRating(rating);
        });
}

}  // namespace tledit

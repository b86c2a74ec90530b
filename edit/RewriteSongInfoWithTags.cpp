#include "edit/RewriteSongInfoWithTags.h"

#include "edit/CurrentSongInfo.h"
#include "edit/DatabaseRewrite.h"
#include "edit/RewriteSongInfo.h"
#include "edit/WriterInputs.h"
#include "media/Id3TagWriter.h"
#include "media/Id3TagWriterTexts.h"
#include "platform/ProgramFolder.h"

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

bool IsSafeLocationPart(const QString& part) {
    return !part.isEmpty() && part != u"." && part != u".." && !part.contains(u'/') &&
           !part.contains(u'\\') && !part.contains(QChar(0));
}

}  // namespace

bool CanWriteSongTags(const QString& musicFile) {
    const QFileInfo file(musicFile);
    return file.isFile() && file.suffix().compare(u"mp3", Qt::CaseInsensitive) == 0;
}

QString SongFileOnDevice(const QString& deviceRoot, const QString& location) {
    if (deviceRoot.isEmpty() || !location.startsWith(u':')) return {};
    QString current = deviceRoot;
    for (const QString& part : location.mid(1).split(u':')) {
        if (!IsSafeLocationPart(part)) return {};
        current = platform::FindEntryIgnoringCase(current, part);
        if (current.isEmpty()) return {};
    }
    // A link is followed only as far as it stays on the device.
    const QString root = QFileInfo(deviceRoot).canonicalFilePath();
    const QFileInfo file(current);
    if (root.isEmpty() || !file.isFile() || !file.canonicalFilePath().startsWith(root + u'/'))
        return {};
    return current;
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
            if (saved) saved->found = current.has_value();
            if (!current) return false;
            TSongInfoType final = WithoutPlaceholders(info, current->info);
            final.Genre = tlmedia::Id3v1GenreSpelling(final.Genre);
            const tlmedia::TagWriteResult tags =
                tlmedia::WriteSongTags(musicFile, TagTextsOf(final));
            if (!tags.ok) {
                throw tldb::DbError::Io(
                    musicFile, QStringLiteral("the ID3 tags could not be written: ") + tags.error);
            }
            final.FileSize = qint32(tags.fileSize);
            if (saved) {
                saved->info = final;
                saved->fileSize = tags.fileSize;
            }
            return RewriteSongInfoIn(buffer, trackId, final, rating);
        },
        [&] {
            trackId = ParseTrackIdText(trackIdText);
            for (const QString* text : {&info.Title, &info.Artist, &info.Album, &info.Genre,
                                        &info.Comment, &info.Composer})
                RequireWritableText(*text, "a song text");
            RequireRating(rating);
        });
}

}  // namespace tledit

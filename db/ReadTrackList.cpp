#include "db/CatalogueReaders.h"
#include "db/ChunkTree.h"
#include "db/DbFileAccess.h"
#include "db/DbLayout.h"
#include "db/DbText.h"

#include <QSet>

namespace tldb {
namespace {

// The slot each text-bearing data type fills; -1 for types read past.
int SlotOfDataType(quint32 dataType) {
    switch (dataType) {
        case layout::kTitleType:
            return int(SongSlot::Title);
        case layout::kLocationType:
            return int(SongSlot::Location);
        case layout::kAlbumType:
            return int(SongSlot::Album);
        case layout::kArtistType:
            return int(SongSlot::Artist);
        case layout::kGenreType:
            return int(SongSlot::Genre);
        case layout::kFileTypeType:
            return int(SongSlot::FileType);
        case layout::kCommentType:
            return int(SongSlot::Comment);
        case layout::kComposerType:
            return int(SongSlot::Composer);
        default:
            return -1;
    }
}

// File type names count once whatever their letter case; the first met is
// kept. The list is kept sorted except for the name appended last.
class FileTypeCollector {
public:
    explicit FileTypeCollector(QStringList& names) : names_(names) {}
    void Add(const QString& name) {
        // Most tracks repeat the type of the track before: folding it again
        // cost a tenth of a large catalogue's read.
        if (hasLast_ && name == last_) return;
        hasLast_ = true;
        last_ = name;
        const QString key = name.toCaseFolded();
        if (seen_.contains(key)) return;
        seen_.insert(key);
        names_.sort(Qt::CaseInsensitive);
        names_.append(name);
    }

private:
    QStringList& names_;
    QSet<QString> seen_;
    QString last_;
    bool hasLast_ = false;  // an empty type text still counts once
};

TSongInfo ReadSong(ByteView bytes, const TrackRef& track, const QString& idText,
                   FileTypeCollector& fileTypes) {
    TSongInfo song;
    for (int slot = int(SongSlot::Title); slot <= int(SongSlot::Composer); ++slot)
        song.Texts[slot] = kUnknownText;
    song.Text(SongSlot::TrackIdText) = idText;
    song.FileSize = static_cast<qint32>(bytes.U32(track.start + layout::kTrackFileSize));
    song.Rating = bytes.U8(track.start + layout::kTrackRating);

    DataChunkWalk chunks = WalkDataChunks(bytes, track);
    DataChunkRef chunk;
    while (chunks.Next(chunk)) {
        const int slot = SlotOfDataType(chunk.dataType);
        if (slot < 0) continue;  // 15, 16, 17 and any other type: stepped over by TotalSize
        song.Texts[slot] = ReadStringText(bytes, chunk);
        if (slot == int(SongSlot::FileType)) fileTypes.Add(song.Texts[slot]);
    }
    return song;
}

}  // namespace

TrackList ReadTrackListFrom(ByteView bytes) {
    TrackList tracks;
    const std::optional<SectionRef> trackSection = FindTrackSection(bytes);
    if (!trackSection) return tracks;

    TrackWalk walk = WalkTracks(bytes, *trackSection);
    const quint32 count =
        ReadSectionList(bytes, *trackSection).count;  // checked to fit by the walk
    tracks.songs.reserve(count);
    tracks.songIds.reserve(count);
    FileTypeCollector fileTypes(tracks.fileTypeNames);
    TrackRef track;
    while (walk.Next(track)) {
        const QString idText = QString::number(track.trackId);
        tracks.songIds.append(idText);
        tracks.songs.push_back(ReadSong(bytes, track, idText, fileTypes));
    }
    return tracks;
}

DbResult<TrackList> ReadTrackList(const QString& dbFile) {
    return CatchDbResult([&] { return ReadTrackListFrom(DbFileBytes::Read(dbFile).View()); });
}

}  // namespace tldb

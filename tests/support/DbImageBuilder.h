#pragma once
// Builds database images for tests from a few lines of description:
//
//   BuiltDb db = DbImageBuilder()
//       .Tracks({Track(5).Title("Song").FileType("MPEG audio file").HeaderSize(160)})
//       .Playlists({Playlist("Library").Master().Items({5}), Playlist("Mix").Items({5})})
//       .Build();
//   db.SetU32(db.trackStarts[0] + 8, 0);   // corrupt a field
//   TempDb file(db.bytes);                 // .../iTunesDB in a temporary folder
//
// Sizes and counts are filled in from what the chunks hold; every field can be
// overwritten afterwards through BuiltDb. Sections appear in the order given.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace dbtest {

// Loose chunks.
QByteArray StringChunk(quint32 dataType, const QString& text);      // UTF-16LE, offset 24 = 1
QByteArray Utf8StringChunk(quint32 dataType, const QString& text);  // UTF-8, offset 24 = 2
QByteArray RawUtf16StringChunk(quint32 dataType,
                               const QByteArray& utf16Bytes);    // any bytes as text
QByteArray DataChunk(quint32 dataType, const QByteArray& body);  // 24-byte header + body
QByteArray PositionChunk(quint32 position);                      // 44 bytes, type 100
QByteArray IndexChunk(quint32 sortType, const std::vector<quint32>& entries);  // type 52
struct LetterRun {
    char16_t letter;
    quint32 first;  // 0-based position in the index
    quint32 count;
};
QByteArray LetterTableChunk(quint32 sortType, const std::vector<LetterRun>& runs);  // type 53
QByteArray ItemChunk(quint32 trackId, quint32 position);  // 76 + 44 bytes, ItemRef = track id
// An item with each id field given: a slot that changed hands, an episode.
struct ItemFields {
    quint32 trackId = 0;
    quint32 itemRef = 0;  // offset 20: the item's own id
    quint32 position = 0;
    quint32 groupLink = 0;  // offset 32: an episode's group header id
};
QByteArray ItemChunk(const ItemFields& fields);
QByteArray GroupHeaderItem(quint32 groupId,
                           const QString& name);  // flag 0x100, track 0, string child

class Track {
public:
    explicit Track(quint32 id);
    Track& HeaderSize(quint32 size);  // 156 to 624 in real files; at least 40
    Track& Rating(quint8 rating);
    Track& FileSize(qint32 size);
    Track& Text(quint32 dataType, const QString& text);
    Track& Utf8Text(quint32 dataType, const QString& text);
    Track& Chunk(const QByteArray& dataChunk);  // any data chunk, as it stands
    Track& Title(const QString& t) { return Text(1, t); }
    Track& Location(const QString& t) { return Text(2, t); }
    Track& Album(const QString& t) { return Text(3, t); }
    Track& Artist(const QString& t) { return Text(4, t); }
    Track& Genre(const QString& t) { return Text(5, t); }
    Track& FileType(const QString& t) { return Text(6, t); }
    Track& Comment(const QString& t) { return Text(8, t); }
    Track& Composer(const QString& t) { return Text(12, t); }
    QByteArray Build() const;

private:
    quint32 id_;
    quint32 headerSize_ = 248;
    quint8 rating_ = 0;
    qint32 fileSize_ = 0;
    std::vector<QByteArray> chunks_;
};

class Playlist {
    friend class DbImageBuilder;

public:
    explicit Playlist(const QString& title);  // a title chunk first
    static Playlist Untitled();
    Playlist& Master();                            // MasterFlag 1
    Playlist& HeaderSize(quint32 size);            // 108 by default
    Playlist& Chunk(const QByteArray& dataChunk);  // an extra data chunk, after those before
    Playlist& Items(const std::vector<quint32>& trackIds);  // items at positions 1, 2, ...
    // Positions from `firstPosition` on (libgpod writes them from 0).
    Playlist& Items(const std::vector<quint32>& trackIds, quint32 firstPosition);
    Playlist& RawItem(const QByteArray& item);  // e.g. GroupHeaderItem
    QByteArray Build() const;

private:
    Playlist() = default;
    quint32 headerSize_ = 108;
    quint8 master_ = 0;
    std::vector<QByteArray> chunks_;
    std::vector<QByteArray> items_;
};

struct BuiltDb {
    QByteArray bytes;
    std::vector<qint64> sectionStarts;   // in file order
    std::vector<qint64> trackStarts;     // every track chunk, file order
    std::vector<qint64> playlistStarts;  // every playlist chunk, file order
    std::vector<qint64> itemStarts;      // every item chunk, file order

    quint32 U32(qint64 pos) const;
    void SetU8(qint64 pos, quint8 value);
    void SetU16(qint64 pos, quint16 value);
    void SetU32(qint64 pos, quint32 value);
};

class DbImageBuilder {
public:
    DbImageBuilder& Tracks(const std::vector<Track>& tracks, quint32 sectionType = 1);
    DbImageBuilder& Playlists(const std::vector<Playlist>& playlists, quint32 sectionType = 2);
    // A section of any type holding a list chunk with these members as they stand.
    DbImageBuilder& RawSection(quint32 sectionType, const std::vector<QByteArray>& members);
    DbImageBuilder& HeaderSize(quint32 size);     // 104 by default
    DbImageBuilder& SectionCount(quint32 count);  // overrides the counted value
    BuiltDb Build() const;

private:
    struct Section {
        quint32 type;
        std::vector<QByteArray> members;
        int kind;                                           // 0 tracks, 1 playlists, 2 raw
        std::vector<std::vector<qint64>> itemOffsets = {};  // per playlist, from its start
    };
    std::vector<Section> sections_;
    quint32 headerSize_ = 104;
    std::optional<quint32> sectionCount_;
};

// A synthetic library: `trackCount` tracks with realistic texts (header 624),
// a master playlist holding every track and two ordinary playlists, in the
// sections 1, 3 and 2 (3 and 2 alike). About 1.4 kB per track.
QByteArray BuildSyntheticDatabase(int trackCount, quint32 seed = 1);

// A database file in a fresh temporary folder, named iTunesDB.
class TempDb {
public:
    explicit TempDb(const QByteArray& bytes);
    const QString& path() const { return path_; }
    QString folder() const { return dir_.path(); }
    QByteArray ReadBack() const;
    // Names of the files in the folder (to find left-over temporary files).
    QStringList FolderEntries() const;

private:
    QTemporaryDir dir_;
    QString path_;
};

}  // namespace dbtest

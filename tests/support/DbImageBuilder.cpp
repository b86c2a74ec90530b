/*
 * Assembles little-endian database images for tests. Free functions make loose chunks: tagged
 * headers whose fields give their own header size, total size and type. Track and Playlist collect
 * such chunks and derive sizes and counts in Build. DbImageBuilder serialises its tracks and
 * playlists as soon as they are added, wraps each list in a section head and a list chunk under
 * one file header, and records where sections, tracks, playlists and items start, so tests can
 * patch fields through BuiltDb. BuildSyntheticDatabase makes a repeatable large library from a
 * seed, and TempDb writes bytes to a temporary file.
 */
#include "tests/support/DbImageBuilder.h"

#include "db/DbText.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <stdexcept>

namespace dbtest {
namespace {

// Real files use these header sizes for sections and their list chunks.
constexpr quint32 kSectionHeader = 96;
// Every section's size field counts both fixed heads, 96 + 92 = 188 bytes, ahead of its first
// member.
constexpr quint32 kListHeader = 92;

// Writes the low byte first; 0x100 becomes 00 01. A field that would run past the end is dropped,
// so a test can shrink a header below the fields it normally holds.
void Put16(QByteArray& bytes, qint64 pos, quint16 value) {
    if (pos + 2 > bytes.size()) return;  // a field beyond a deliberately short header
    bytes[pos] = static_cast<char>(value & 0xFF);
    bytes[pos + 1] = static_cast<char>(value >> 8);
}

// Same rule with four bytes, low byte first: 120 becomes 78 00 00 00.
void Put32(QByteArray& bytes, qint64 pos, quint32 value) {
    if (pos + 4 > bytes.size()) return;
    for (int i = 0; i < 4; ++i)
        bytes[pos + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A zero-filled header of `headerSize` bytes, with the four-letter tag at 0 and the size itself at
// 4. The tag is cut short below 4 bytes, and below 8 bytes the size field is dropped.
QByteArray Header(const char* tag, quint32 headerSize) {
    QByteArray header(headerSize, '\0');
    header.replace(0, std::min<qsizetype>(4, headerSize), QByteArray(tag, 4).left(headerSize));
    Put32(header, 4, headerSize);
    return header;
}

// Sum of the chunk sizes; 0 for no chunks.
qint64 TotalOf(const std::vector<QByteArray>& chunks) {
    qint64 total = 0;
    for (const QByteArray& chunk : chunks)
        total += chunk.size();
    return total;
}

// The head followed by the chunks in order, with space reserved once up front.
QByteArray Join(const QByteArray& head, const std::vector<QByteArray>& chunks) {
    QByteArray out = head;
    out.reserve(head.size() + TotalOf(chunks));
    for (const QByteArray& chunk : chunks)
        out.append(chunk);
    return out;
}

// A 40-byte head followed by the text. Offset 4 still says 24; offset 8 holds the total size, 12
// the type, 24 the encoding code, 28 the text length and 32 a 1. For Utf8StringChunk(1, "Hi") the
// text is 2 bytes, so offset 8 holds 42 and offset 28 holds 2.
QByteArray StringChunkWithBytes(quint32 dataType, quint32 encoding, const QByteArray& text) {
    QByteArray chunk = Header("mhod", 24);
    chunk.resize(40, '\0');
    Put32(chunk, 8, static_cast<quint32>(40 + text.size()));
    Put32(chunk, 12, dataType);
    Put32(chunk, 24, encoding);
    Put32(chunk, 28, static_cast<quint32>(text.size()));
    Put32(chunk, 32, 1);
    return chunk + text;
}

}  // namespace

// Encoding code 1, with the text as EncodeUtf16Le converts it.
QByteArray StringChunk(quint32 dataType, const QString& text) {
    return StringChunkWithBytes(dataType, 1, tldb::EncodeUtf16Le(text));
}

// Encoding code 2, with the text as UTF-8.
QByteArray Utf8StringChunk(quint32 dataType, const QString& text) {
    return StringChunkWithBytes(dataType, 2, text.toUtf8());
}

// Encoding code 1, but the bytes are taken as given, so a test can supply odd lengths or invalid
// units.
QByteArray RawUtf16StringChunk(quint32 dataType, const QByteArray& utf16Bytes) {
    return StringChunkWithBytes(dataType, 1, utf16Bytes);
}

// Only the 24-byte header fields are set, total at 8 and type at 12, followed by the body
// unchanged.
QByteArray DataChunk(quint32 dataType, const QByteArray& body) {
    QByteArray chunk = Header("mhod", 24);
    Put32(chunk, 8, static_cast<quint32>(24 + body.size()));
    Put32(chunk, 12, dataType);
    return chunk + body;
}

// The position sits at the start of a 20-byte body, giving a 44-byte chunk of type 100.
QByteArray PositionChunk(quint32 position) {
    QByteArray body(20, '\0');
    Put32(body, 0, position);
    return DataChunk(100, body);
}

// Sort type at 0, entry count at 4, and entries as 32-bit values from 48 on; three entries make a
// 60-byte body and an 84-byte chunk.
QByteArray IndexChunk(quint32 sortType, const std::vector<quint32>& entries) {
    QByteArray body(48 + 4 * static_cast<qsizetype>(entries.size()), '\0');
    Put32(body, 0, sortType);
    Put32(body, 4, static_cast<quint32>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i)
        Put32(body, 48 + 4 * static_cast<qint64>(i), entries[i]);
    return DataChunk(52, body);
}

// A 16-byte head of sort type and run count, then 12 bytes per run: the letter, two zero bytes,
// the first index and the count. The run with i = 1 starts at 28, its first at 32 and its count at
// 36.
QByteArray LetterTableChunk(quint32 sortType, const std::vector<LetterRun>& runs) {
    QByteArray body(16 + 12 * static_cast<qsizetype>(runs.size()), '\0');
    Put32(body, 0, sortType);
    Put32(body, 4, static_cast<quint32>(runs.size()));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const qint64 entry = 16 + 12 * static_cast<qint64>(i);
        qToLittleEndian<quint16>(runs[i].letter,
                                 body.data() + entry);  // one UTF-16 unit, then 2 zero bytes
        Put32(body, entry + 4, runs[i].first);
        Put32(body, entry + 8, runs[i].count);
    }
    return DataChunk(53, body);
}

// Shorthand in which the item's own id equals the track id and the group link stays 0.
QByteArray ItemChunk(quint32 trackId, quint32 position) {
    return ItemChunk(ItemFields{trackId, trackId, position});
}

// A 76-byte header whose total, 120, is its own size plus the 44-byte position chunk appended
// after it.
QByteArray ItemChunk(const ItemFields& fields) {
    QByteArray item = Header("mhip", 76);
    Put32(item, 8, 120);
    Put32(item, 12, 1);
    Put32(item, 20, fields.itemRef);
    Put32(item, 24, fields.trackId);
    Put32(item, 32, fields.groupLink);
    return item + PositionChunk(fields.position);
}

// Unlike ItemChunk, the only child is the name string chunk and the track id stays 0. The value
// 0x100 goes in as a 16-bit flag at 16, and the total at 8 follows the child's actual size.
QByteArray GroupHeaderItem(quint32 groupId, const QString& name) {
    const QByteArray child = StringChunk(1, name);
    QByteArray item = Header("mhip", 76);
    Put32(item, 8, static_cast<quint32>(76 + child.size()));
    Put32(item, 12, 1);
    Put16(item, 16, 0x100);
    Put32(item, 20, groupId);
    return item + child;
}

Track::Track(quint32 id) : id_(id) {}
Track& Track::HeaderSize(quint32 size) {
    headerSize_ = size;
    return *this;
}
Track& Track::Rating(quint8 rating) {
    rating_ = rating;
    return *this;
}
Track& Track::FileSize(qint32 size) {
    fileSize_ = size;
    return *this;
}
// Text chunks are appended in call order and come out in that order after the header.
Track& Track::Text(quint32 dataType, const QString& text) {
    return Chunk(StringChunk(dataType, text));
}
Track& Track::Utf8Text(quint32 dataType, const QString& text) {
    return Chunk(Utf8StringChunk(dataType, text));
}
Track& Track::Chunk(const QByteArray& dataChunk) {
    chunks_.push_back(dataChunk);
    return *this;
}

// The header takes total at 8, chunk count at 12, id at 16, 1 at 20, the rating as one byte at 31
// and the file size at 36; fields that do not fit a small header are dropped. With the default 248
// and chunks of 50 and 60 bytes, offset 8 holds 358 and offset 12 holds 2.
QByteArray Track::Build() const {
    QByteArray header = Header("mhit", headerSize_);
    Put32(header, 8, static_cast<quint32>(headerSize_ + TotalOf(chunks_)));
    Put32(header, 12, static_cast<quint32>(chunks_.size()));
    Put32(header, 16, id_);
    Put32(header, 20, 1);
    if (header.size() > 31) header[31] = static_cast<char>(rating_);
    Put32(header, 36, static_cast<quint32>(fileSize_));
    return Join(header, chunks_);
}

// The title goes in as a type-1 string chunk, ahead of anything added later.
Playlist::Playlist(const QString& title) {
    chunks_.push_back(StringChunk(1, title));
}
// Has no title chunk at all; the private default constructor makes it.
Playlist Playlist::Untitled() {
    return Playlist();
}
Playlist& Playlist::Master() {
    master_ = 1;
    return *this;
}
Playlist& Playlist::HeaderSize(quint32 size) {
    headerSize_ = size;
    return *this;
}
Playlist& Playlist::Chunk(const QByteArray& dataChunk) {
    chunks_.push_back(dataChunk);
    return *this;
}

// Numbering carries on after the items already present, raw ones included: with two items added,
// the next ids get positions 3, 4 and so on.
Playlist& Playlist::Items(const std::vector<quint32>& trackIds) {
    return Items(trackIds, static_cast<quint32>(items_.size() + 1));
}

// Positions rise by one per id from firstPosition; ids {7, 9} from 0 get positions 0 and 1.
Playlist& Playlist::Items(const std::vector<quint32>& trackIds, quint32 firstPosition) {
    for (const quint32 id : trackIds)
        items_.push_back(ItemChunk(id, firstPosition++));
    return *this;
}

Playlist& Playlist::RawItem(const QByteArray& item) {
    items_.push_back(item);
    return *this;
}

// The layout is header, every data chunk, then every item, so a Chunk added after Items still
// lands before the items. Offset 8 holds the total, 12 the chunk count, 16 the item count, and
// byte 20 the master flag.
QByteArray Playlist::Build() const {
    QByteArray header = Header("mhyp", headerSize_);
    Put32(header, 8, static_cast<quint32>(headerSize_ + TotalOf(chunks_) + TotalOf(items_)));
    Put32(header, 12, static_cast<quint32>(chunks_.size()));
    Put32(header, 16, static_cast<quint32>(items_.size()));
    if (header.size() > 20) header[20] = static_cast<char>(master_);
    return Join(Join(header, chunks_), items_);
}

// Bounds-checked little-endian read, built from byte 3 down to byte 0; 78 00 00 00 reads as 120.
quint32 BuiltDb::U32(qint64 pos) const {
    if (pos < 0 || pos + 4 > bytes.size())
        throw std::out_of_range("BuiltDb::U32 outside the image");
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes[pos + i]);
    return value;
}

// Unlike Put16 and Put32, these setters throw std::out_of_range for any byte outside the image
// instead of skipping it.
void BuiltDb::SetU8(qint64 pos, quint8 value) {
    if (pos < 0 || pos >= bytes.size()) throw std::out_of_range("BuiltDb::SetU8 outside the image");
    bytes[pos] = static_cast<char>(value);
}

void BuiltDb::SetU16(qint64 pos, quint16 value) {
    if (pos < 0 || pos + 2 > bytes.size())
        throw std::out_of_range("BuiltDb::SetU16 outside the image");
    Put16(bytes, pos, value);
}

void BuiltDb::SetU32(qint64 pos, quint32 value) {
    if (pos < 0 || pos + 4 > bytes.size())
        throw std::out_of_range("BuiltDb::SetU32 outside the image");
    Put32(bytes, pos, value);
}

// Each track is serialised now, so changing a Track afterwards leaves the section unchanged; kind
// 0 makes Build record track starts.
DbImageBuilder& DbImageBuilder::Tracks(const std::vector<Track>& tracks, quint32 sectionType) {
    Section section{sectionType, {}, 0};
    for (const Track& track : tracks)
        section.members.push_back(track.Build());
    sections_.push_back(std::move(section));
    return *this;
}

// Kind 1. The item offsets below retrace Playlist::Build's layout (header, chunks, items) and must
// change along with it. With a 108-byte header and a 48-byte title chunk, the first item starts at
// 156 and a second one at 276.
DbImageBuilder& DbImageBuilder::Playlists(const std::vector<Playlist>& playlists,
                                          quint32 sectionType) {
    Section section{sectionType, {}, 1};
    for (const Playlist& playlist : playlists) {
        section.members.push_back(playlist.Build());
        // Where each item lies inside its playlist, for BuiltDb::itemStarts.
        qint64 itemPos = playlist.headerSize_ + TotalOf(playlist.chunks_);
        std::vector<qint64> itemOffsets;
        for (const QByteArray& item : playlist.items_) {
            itemOffsets.push_back(itemPos);
            itemPos += item.size();
        }
        section.itemOffsets.push_back(std::move(itemOffsets));
    }
    sections_.push_back(std::move(section));
    return *this;
}

// Kind 2: members are kept as given and no member starts are recorded.
DbImageBuilder& DbImageBuilder::RawSection(quint32 sectionType,
                                           const std::vector<QByteArray>& members) {
    sections_.push_back(Section{sectionType, members, 2});
    return *this;
}

DbImageBuilder& DbImageBuilder::HeaderSize(quint32 size) {
    headerSize_ = size;
    return *this;
}
// The override goes into the file header as it stands, even when it disagrees with the sections
// built.
DbImageBuilder& DbImageBuilder::SectionCount(quint32 count) {
    sectionCount_ = count;
    return *this;
}

// Each sectionStarts entry points at a section head, and its members begin 188 bytes later. With a
// 104-byte file header and one section holding a single 300-byte track, the section starts at 104
// and the track at 292; the section size field holds 488 and the file size is 592.
BuiltDb DbImageBuilder::Build() const {
    BuiltDb db;
    db.bytes = Header("mhbd", headerSize_);
    Put32(db.bytes, 12, 1);
    Put32(db.bytes, 16, 0x19);  // a database version iTunes of the classic era wrote
    Put32(db.bytes, 20, sectionCount_.value_or(static_cast<quint32>(sections_.size())));
    // The list tag is picked by the section's kind, so kind must stay within 0 to 2.
    static const char* const kListTags[] = {"mhlt", "mhlp", "mhla"};
    for (const Section& section : sections_) {
        const qint64 sectionStart = db.bytes.size();
        db.sectionStarts.push_back(sectionStart);
        QByteArray head = Header("mhsd", kSectionHeader);
        Put32(head, 8,
              static_cast<quint32>(kSectionHeader + kListHeader + TotalOf(section.members)));
        Put32(head, 12, section.type);
        QByteArray list = Header(kListTags[section.kind], kListHeader);
        Put32(list, 8, static_cast<quint32>(section.members.size()));
        db.bytes += head + list;
        for (std::size_t i = 0; i < section.members.size(); ++i) {
            const qint64 memberStart = db.bytes.size();
            if (section.kind == 0) db.trackStarts.push_back(memberStart);
            if (section.kind == 1) {
                db.playlistStarts.push_back(memberStart);
                for (const qint64 offset : section.itemOffsets[i])
                    db.itemStarts.push_back(memberStart + offset);
            }
            db.bytes += section.members[i];
        }
    }
    // The file size goes in last, once every section has been appended.
    Put32(db.bytes, 8, static_cast<quint32>(db.bytes.size()));
    return db;
}

// All randomness comes from the local generator, so the same seed gives the same bytes; a seed of
// 0 is treated as 1, so both give the same library.
QByteArray BuildSyntheticDatabase(int trackCount, quint32 seed) {
    static const char* const kArtists[] = {"The Quiet Harbours",   "Mara Lindqvist",
                                           "Los Hermanos del Sur", "Orchestre de Chambre",
                                           "Kōji Tanaka",          "Blue Meridian"};
    static const char* const kGenres[] = {"Rock", "Jazz", "Classical", "Pop", "Folk", "Electronic"};
    quint32 state = seed ? seed : 1;
    // A linear congruential step on unsigned 32-bit state that wraps modulo 2^32 and drops the low
    // 8 bits before the modulo. From state 1: 1 * 1664525 + 1013904223 = 1015568748, shifted gives
    // 3967065, and 3967065 % 26 = 11, so the first letter is 'L'. Changing the number or order of
    // next() calls changes every later value.
    auto next = [&state](quint32 range) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    std::vector<Track> tracks;
    tracks.reserve(static_cast<std::size_t>(trackCount));
    std::vector<quint32> ids;
    ids.reserve(static_cast<std::size_t>(trackCount));
    for (int i = 0; i < trackCount; ++i) {
        // Ids run 100, 101 and onward in track order.
        const quint32 id = 100 + static_cast<quint32>(i);
        ids.push_back(id);
        QString name;
        for (int k = 0; k < 4; ++k)
            name += QChar('A' + static_cast<char>(next(26)));
        const QString artist = QString::fromUtf8(kArtists[next(6)]);
        // Ratings run from 0 to 100 in steps of 20 and file sizes from 2,000,000 to 9,999,999;
        // each location uses a folder F00 to F39 and the four-letter name built above.
        tracks.push_back(
            Track(id)
                .HeaderSize(624)
                .Rating(static_cast<quint8>(20 * next(6)))
                .FileSize(static_cast<qint32>(2'000'000 + next(8'000'000)))
                .Title(QStringLiteral("Song number %1 from the long evening session").arg(i + 1))
                .Artist(artist)
                .Album(
                    QStringLiteral("%1 – Live Recordings, Volume %2").arg(artist).arg(1 + next(9)))
                .Genre(QString::fromLatin1(kGenres[next(6)]))
                .FileType(QStringLiteral("MPEG audio file"))
                .Comment(QStringLiteral("Recorded in one take; remastered"))
                .Location(QStringLiteral(":iPod_Control:Music:F%1:%2.mp3")
                              .arg(next(40), 2, 10, QChar('0'))
                              .arg(name)));
    }
    // The first 50 ids, or all of them when there are fewer.
    const std::vector<quint32> someIds(ids.begin(),
                                       ids.begin() + std::min<std::size_t>(ids.size(), 50));
    // The master playlist holds every track, Favourites up to 50 and Road Trip none.
    const std::vector<Playlist> playlists = {Playlist(QStringLiteral("iPod")).Master().Items(ids),
                                             Playlist(QStringLiteral("Favourites")).Items(someIds),
                                             Playlist(QStringLiteral("Road Trip"))};
    // The same playlists are written twice, first as section type 3 and then as type 2.
    return DbImageBuilder()
        .Tracks(tracks)
        .Playlists(playlists, 3)
        .Playlists(playlists, 2)
        .Build()
        .bytes;
}

// path_'s initializer reads dir_, which is already built only because dir_ is declared before
// path_. Failing to create the folder or to write every byte throws. The file is closed when
// `file` goes out of scope, before the constructor returns.
TempDb::TempDb(const QByteArray& bytes) : path_(dir_.filePath(QStringLiteral("iTunesDB"))) {
    QFile file(path_);
    if (!dir_.isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("TempDb: cannot write the database file");
    }
}

// Throws when the file cannot be opened again.
QByteArray TempDb::ReadBack() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("TempDb: cannot read the database file back");
    return file.readAll();
}

// Files only, hidden ones included, with no folders, sorted by name.
QStringList TempDb::FolderEntries() const {
    return QDir(dir_.path())
        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace dbtest

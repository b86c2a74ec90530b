// RewriteSongInfo and SetSongRating: one track chunk changes, the track
// section and the database header follow its size, nothing else moves.
#include "edit/RewriteSongInfo.h"
#include "edit/SetSongRating.h"

#include "tests/edit/EditTestSupport.h"
#include "tests/support/DbImageBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using dbtest::DbImageBuilder;
using dbtest::Playlist;
using dbtest::Track;
using edittest::U32;

// The location shared by every version of track 9. It is 32 characters long, which makes its chunk
// 40 + 64 = 104 bytes.
const QString kLocation = QStringLiteral(":iPod_Control:Music:F01:ABCD.mp3");

// Track 9 between two others, with five data chunks of its own (two of types
// the writer does not keep), and the playlists after the track section.
QByteArray ImageAround(const Track& nine) {
    // Track 9 sits between tracks 4 and 12, so a change in its size must shift the following track
    // and the playlists. The expected image is built by this same function, so any misplaced byte
    // shows in the comparison.
    return DbImageBuilder()
        .Tracks({Track(4).Title("Four").Artist("X"), nine, Track(12).Title("Twelve").Comment("c")})
        .Playlists({Playlist("Library").Master().Items({4, 9, 12}), Playlist("Mix").Items({9})}, 3)
        .Playlists({Playlist("Library").Master().Items({4, 9, 12}), Playlist("Mix").Items({9})}, 2)
        .Build()
        .bytes;
}

// Two data chunks of types the table does not write.
const QByteArray kChunk15 = dbtest::DataChunk(15, QByteArray(30, '\x01'));
const QByteArray kChunk17 = dbtest::DataChunk(17, QByteArray(8, '\x02'));

// The track before the edit has rating 40 and file size 1000. The two kept chunks are interleaved
// with title, artist and location, so the test shows the writer regrouping them after its own
// texts.
Track OldNine() {
    return Track(9)
        .HeaderSize(248)
        .Rating(40)
        .FileSize(1000)
        .Title("Old title")
        .Chunk(kChunk15)
        .Artist("Old artist")
        .Chunk(kChunk17)
        .Location(kLocation);
}

// Only title, artist, file type and location are set; the other texts stay empty and get no chunk.
tledit::TSongInfoType MinimalInfo() {
    tledit::TSongInfoType info;
    info.Artist = "A";
    info.Title = "T";
    info.FileType = "MPEG audio file";
    info.Location = kLocation;
    info.FileSize = 4321;
    return info;
}

// Each text chunk is 40 bytes plus two per UTF-16 unit. That gives 42 each for "T" and "A", 70 for
// the 15-character file type and 104 for the location, 258 in all.
TEST(RewriteSongInfo, WritesTitleArtistFileTypeLocationOf42_42_70_104Bytes) {
    const QByteArray before = ImageAround(OldNine());
    dbtest::TempDb file(before);

    ASSERT_TRUE(tledit::RewriteSongInfo(file.path(), "9", MinimalInfo(), 60).ok);

    // The chunks of types 15 and 17 are no texts of the table: kept, behind it.
    const QByteArray after = file.ReadBack();
    const Track expected = Track(9)
                               .HeaderSize(248)
                               .Rating(60)
                               .FileSize(4321)
                               .Title("T")
                               .Artist("A")
                               .FileType("MPEG audio file")
                               .Location(kLocation)
                               .Chunk(kChunk15)
                               .Chunk(kChunk17);
    EXPECT_EQ(after, ImageAround(expected));
    // The kept chunks are copied unchanged, so their sizes add as they are.
    const quint32 kept = quint32(kChunk15.size() + kChunk17.size());
    EXPECT_EQ(expected.Build().size(), 248 + 42 + 42 + 70 + 104 + kept) << "the oracle itself";
    const dbtest::BuiltDb layout =
        DbImageBuilder().Tracks({Track(4).Title("Four").Artist("X")}).Build();
    const qint64 nine = layout.bytes.size();  // track 9 starts where the first track ends
    // The size at offset 8 of the track spans its 248-byte header, the 258 text bytes and the kept
    // chunks.
    EXPECT_EQ(U32(after, nine + 8), 248u + 258u + kept);
    // The value 6 equals the four written texts plus the two kept chunks.
    EXPECT_EQ(U32(after, nine + 12), 6u);
    // The database size at offset 8 must match the whole file after the growth.
    EXPECT_EQ(U32(after, 8), quint32(after.size()));
    EXPECT_EQ(edittest::Problems(after), QStringList());
}

// Texts come out in the table's order: title, artist, composer, album, genre, file type, comment,
// location. This holds whatever order the fields are set in; the ü checks a non-ASCII comment.
TEST(RewriteSongInfo, WritesEveryTextInItsFixedOrder) {
    tledit::TSongInfoType info = MinimalInfo();
    info.Composer = "Comp";
    info.Album = "Alb";
    info.Genre = "Gen";
    info.Comment = QStringLiteral("Kommentar ü");
    dbtest::TempDb file(ImageAround(OldNine()));

    // Rating 0 matches the expected track, which sets no rating.
    ASSERT_TRUE(tledit::RewriteSongInfo(file.path(), "9", info, 0).ok);

    const Track expected = Track(9)
                               .HeaderSize(248)
                               .FileSize(4321)
                               .Title("T")
                               .Artist("A")
                               .Composer("Comp")
                               .Album("Alb")
                               .Genre("Gen")
                               .FileType("MPEG audio file")
                               .Comment(QStringLiteral("Kommentar ü"))
                               .Location(kLocation)
                               .Chunk(kChunk15)
                               .Chunk(kChunk17);
    EXPECT_EQ(file.ReadBack(), ImageAround(expected));
}

TEST(RewriteSongInfo, KeepsTheHeaderBytesItDoesNotSet) {
    // A short header (156) and a field the writer never sets (offset 44, track number).
    dbtest::BuiltDb db = DbImageBuilder().Tracks({Track(9).HeaderSize(156).Title("x")}).Build();
    const qint64 track = db.trackStarts[0];
    // Offset 44 and the last four bytes of the 156-byte header are set by hand, and the writer
    // must copy them untouched.
    db.SetU32(track + 44, 7);
    db.SetU32(track + 152, 0xA5A5A5A5);
    dbtest::TempDb file(db.bytes);

    ASSERT_TRUE(tledit::RewriteSongInfo(file.path(), "9", MinimalInfo(), 20).ok);

    const QByteArray after = file.ReadBack();
    EXPECT_EQ(U32(after, track + 44), 7u);
    EXPECT_EQ(U32(after, track + 152), 0xA5A5A5A5u);
    // The header stays 156 bytes; only the 258 text bytes are added.
    EXPECT_EQ(U32(after, track + 8), 156u + 258u);
    // Byte 31 of the track holds the rating, 20 here.
    EXPECT_EQ(quint8(after[track + 31]), 20);
    EXPECT_EQ(edittest::Problems(after), QStringList());
}

TEST(RewriteSongInfo, RebuildsTheTitleIndexOfTheMasterPlaylist) {
    // Title index lists the tracks by title: Apple (0) before Banana (1).
    const auto image = [](const QString& first) {
        return DbImageBuilder()
            .Tracks({Track(1).Title(first), Track(2).Title("Banana")})
            .Playlists(
                {Playlist("Library").Master().Chunk(dbtest::IndexChunk(3, {0, 1})).Items({1, 2})},
                2)
            .Build();
    };
    // Renaming track 1 from Apple to Zebra moves it after Banana, so the writer must reorder the
    // index entries.
    const dbtest::BuiltDb db = image("Apple");
    dbtest::TempDb file(db.bytes);
    tledit::TSongInfoType info = MinimalInfo();
    info.Title = "Zebra";

    ASSERT_TRUE(tledit::RewriteSongInfo(file.path(), "1", info, 0).ok);

    const QByteArray after = file.ReadBack();
    QStringList problems = edittest::Problems(after);
    EXPECT_EQ(problems, QStringList());
    // The index chunk is the master's second data chunk: after its title chunk.
    const qint64 master = after.indexOf("mhyp");
    // The index starts after the master's header, whose length is at offset 4. It also follows the
    // title chunk, whose size is at offset 8 of that chunk.
    const qint64 index =
        master + U32(after, master + 4) + U32(after, master + U32(after, master + 4) + 8);
    // These two checks pin the chunk's layout, including its two entries, before the entries at 72
    // and 76 are read.
    ASSERT_EQ(U32(after, index + 12), 52u);
    ASSERT_EQ(U32(after, index + 28), 2u);
    EXPECT_EQ(U32(after, index + 72), 1u) << "Banana now sorts first";
    EXPECT_EQ(U32(after, index + 76), 0u);
}

// Chunks other programs store: album artist 22, grouping 13, sort title 27,
// sort artist 23, sort album 28, sort composer 30, and a non-text chunk 32.
Track RichNine(const QString& title, const QString& artist, const QString& album,
               const QString& composer) {
    // Only non-empty texts get a chunk, so an empty argument leaves that text absent.
    Track track = Track(9).HeaderSize(248).Title(title).Location(kLocation);
    if (!artist.isEmpty()) track.Artist(artist);
    if (!album.isEmpty()) track.Album(album);
    if (!composer.isEmpty()) track.Composer(composer);
    return track;
}

// keptTypes lists the types beyond the table in file order; 32 is the binary chunk.
struct KeptChunkCase {
    const char* name;
    QString title, artist, album, composer;  // the new texts
    std::vector<quint32> keptTypes;          // of the chunks beyond the table, in order
};

class RewriteSongInfoKeeps : public ::testing::TestWithParam<KeptChunkCase> {};

// Each case drops exactly the sort form whose base text changed or vanished. A new title drops 27,
// a new artist 23, a new album 28 and a removed composer 30. Album artist 22, grouping 13 and the
// binary 32 survive every case.
TEST_P(RewriteSongInfoKeeps, WhatTheTableDoesNotWriteButStaleSortForms) {
    const KeptChunkCase& c = GetParam();
    const std::vector<std::pair<quint32, QString>> extras{
        {22, "Album Artist"}, {13, "Grouping"},   {27, "Title, The"},
        {23, "Artist, The"},  {28, "Album, The"}, {30, "Composer, The"}};
    Track old = RichNine("Title", "Artist", "Album", "Composer");
    // The extra texts follow the four base texts and the binary chunk comes last, giving the order
    // each keptTypes list follows.
    for (const auto& [type, text] : extras)
        old.Text(type, text);
    const QByteArray binary32 = dbtest::DataChunk(32, QByteArray(16, '\x07'));
    old.Chunk(binary32);
    dbtest::TempDb file(ImageAround(old));
    tledit::TSongInfoType info = MinimalInfo();
    info.Title = c.title;
    info.Artist = c.artist;
    info.Album = c.album;
    info.Composer = c.composer;
    // An empty file type still yields an empty file type chunk, as the expected track shows.
    info.FileType.clear();

    ASSERT_TRUE(tledit::RewriteSongInfo(file.path(), "9", info, 0).ok);

    // The table's order: title, artist, composer, album, ..., then the kept chunks.
    Track expected = Track(9).HeaderSize(248).FileSize(4321).Title(c.title);
    if (!c.artist.isEmpty()) expected.Artist(c.artist);
    if (!c.composer.isEmpty()) expected.Composer(c.composer);
    if (!c.album.isEmpty()) expected.Album(c.album);
    expected.FileType("").Location(kLocation);
    for (const quint32 type : c.keptTypes) {
        if (type == 32) {
            expected.Chunk(binary32);
            continue;
        }
        // keptTypes only names 32 or types in extras, so find_if always finds an entry here.
        const auto extra = std::find_if(extras.begin(), extras.end(),
                                        [type](const auto& e) { return e.first == type; });
        expected.Text(type, extra->second);
    }
    EXPECT_EQ(file.ReadBack(), ImageAround(expected));
    EXPECT_EQ(edittest::Problems(file.ReadBack()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewriteSongInfoKeeps,
    ::testing::Values(
        KeptChunkCase{"nothing changes",
                      "Title",
                      "Artist",
                      "Album",
                      "Composer",
                      {22, 13, 27, 23, 28, 30, 32}},
        KeptChunkCase{"new title", "New", "Artist", "Album", "Composer", {22, 13, 23, 28, 30, 32}},
        KeptChunkCase{"new artist", "Title", "New", "Album", "Composer", {22, 13, 27, 28, 30, 32}},
        KeptChunkCase{"new album", "Title", "Artist", "New", "Composer", {22, 13, 27, 23, 30, 32}},
        KeptChunkCase{"composer removed", "Title", "Artist", "Album", "", {22, 13, 27, 23, 28, 32}},
        KeptChunkCase{"all four new", "a", "b", "c", "d", {22, 13, 32}}),
    edittest::CaseName());

// The song list shows "Unknow" for texts a track lacks; handed back, they stay
// absent. A track that really stores "Unknow" keeps it.
TEST(RewriteSongInfo, NeverWritesTheUnknownPlaceholderForAnAbsentText) {
    // Album stores the literal "Unknow", so it survives. Artist, genre, comment and composer are
    // absent in the old track and stay absent despite the placeholder.
    const Track old = Track(9).HeaderSize(248).Title("T").Album("Unknow").Location(kLocation);
    dbtest::TempDb file(ImageAround(old));
    tledit::TSongInfoType info = MinimalInfo();
    info.Artist = "Unknow";
    info.Album = "Unknow";
    info.Genre = "Unknow";
    info.Comment = "Unknow";
    info.Composer = "Unknow";

    ASSERT_TRUE(tledit::RewriteSongInfo(file.path(), "9", info, 0).ok);

    const Track expected = Track(9)
                               .HeaderSize(248)
                               .FileSize(4321)
                               .Title("T")
                               .Album("Unknow")
                               .FileType("MPEG audio file")
                               .Location(kLocation);
    EXPECT_EQ(file.ReadBack(), ImageAround(expected));
}

// The table always writes a title chunk: empty, never the placeholder.
TEST(RewriteSongInfo, AnUntitledTrackStaysUntitledUnderThePlaceholder) {
    const Track old = Track(9).HeaderSize(248).Location(kLocation);
    dbtest::TempDb file(ImageAround(old));
    tledit::TSongInfoType info = MinimalInfo();
    info.Title = "Unknow";
    info.Artist.clear();

    ASSERT_TRUE(tledit::RewriteSongInfo(file.path(), "9", info, 0).ok);

    // The placeholder over an absent title becomes an empty title chunk, and the cleared artist
    // writes no artist chunk.
    const Track expected = Track(9)
                               .HeaderSize(248)
                               .FileSize(4321)
                               .Title("")
                               .FileType("MPEG audio file")
                               .Location(kLocation);
    EXPECT_EQ(file.ReadBack(), ImageAround(expected));
}

TEST(WithoutPlaceholders, ClearsOnlyAPlaceholderOverAnAbsentText) {
    tledit::TSongInfoType shown = MinimalInfo();
    shown.Title = "Unknow";
    shown.Artist = "Unknow";
    shown.Genre = "Unknow";
    shown.FileType = "Unknow";
    tledit::TSongInfoType stored;
    stored.Genre = "Unknow";
    // stored has only Genre set, to "Unknow"; its other texts are empty.
    const tledit::TSongInfoType result = tledit::WithoutPlaceholders(shown, stored);
    EXPECT_EQ(result.Title, "");
    EXPECT_EQ(result.Artist, "");
    // Genre keeps the placeholder because the stored track holds that literal text.
    EXPECT_EQ(result.Genre, "Unknow");
    // FileType keeps "Unknow" although stored's FileType is empty, so the clearing does not reach
    // the file type.
    EXPECT_EQ(result.FileType, "Unknow");
    EXPECT_EQ(result.Location, kLocation);
}

struct RefusedInput {
    const char* name;
    QString idText;
    int rating;
    int textUnits;  // length of the title
};

class RewriteSongInfoRefuses : public ::testing::TestWithParam<RefusedInput> {};

// Each refusal comes from an input check. The file keeps both its bytes and its stamp, so it is
// not even rewritten.
TEST_P(RewriteSongInfoRefuses, BadInputWithInvalidArgumentAndNoWrite) {
    const RefusedInput& c = GetParam();
    const QByteArray before = ImageAround(OldNine());
    dbtest::TempDb file(before);
    const edittest::FileStamp stamp = edittest::StampOf(file.path());
    tledit::TSongInfoType info = MinimalInfo();
    info.Title = QString(c.textUnits, QLatin1Char('t'));

    const tldb::DbStatus status = tledit::RewriteSongInfo(file.path(), c.idText, info, c.rating);

    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.kind, tldb::DbErrorKind::InvalidArgument);
    EXPECT_EQ(file.ReadBack(), before);
    EXPECT_EQ(edittest::StampOf(file.path()), stamp);
}

// "4294967296" is 2^32, one past the largest 32-bit id. A title of 2048 units is refused while
// 2047 is accepted below, and 101 is one past the highest rating.
INSTANTIATE_TEST_SUITE_P(Cases, RewriteSongInfoRefuses,
                         ::testing::Values(RefusedInput{"letters", "9a", 0, 1},
                                           RefusedInput{"negative", "-9", 0, 1},
                                           RefusedInput{"empty id", "", 0, 1},
                                           RefusedInput{"over 32 bits", "4294967296", 0, 1},
                                           RefusedInput{"rating 101", "9", 101, 1},
                                           RefusedInput{"text of 2048 units", "9", 0, 2048}),
                         edittest::CaseName());

// 2047 UTF-16 units is accepted, here in the comment text.
TEST(RewriteSongInfo, AcceptsATextOf2047Units) {
    dbtest::TempDb file(ImageAround(OldNine()));
    tledit::TSongInfoType info = MinimalInfo();
    info.Comment = QString(2047, QLatin1Char('c'));
    EXPECT_TRUE(tledit::RewriteSongInfo(file.path(), "9", info, 0).ok);
}

struct RatingCase {
    const char* name;
    QString idText;
    int rating;
    bool changes;
};

class SetSongRatingTest : public ::testing::TestWithParam<RatingCase> {};

TEST_P(SetSongRatingTest, ChangesOnlyTheRatingByteOfTheFirstTrackWithTheId) {
    const RatingCase& c = GetParam();
    // Track 9 twice: only the first is the song.
    const dbtest::BuiltDb db =
        DbImageBuilder()
            .Tracks({Track(4).Rating(20), Track(9).Rating(80), Track(9).Rating(80)})
            .Build();
    dbtest::TempDb file(db.bytes);
    const edittest::FileStamp stamp = edittest::StampOf(file.path());

    ASSERT_TRUE(tledit::SetSongRating(file.path(), c.idText, c.rating).ok);

    QByteArray expected = db.bytes;
    // trackStarts[1] is the first of the two track 9 entries, and byte 31 of it is the rating.
    if (c.changes) expected[db.trackStarts[1] + 31] = char(c.rating);
    EXPECT_EQ(file.ReadBack(), expected);
    if (!c.changes) {
        EXPECT_EQ(edittest::StampOf(file.path()), stamp);
    }
}

// "009" parses to 9, and 0 and 100 are the ends of the rating range. An id no track has leaves
// both the file and its stamp unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, SetSongRatingTest,
                         ::testing::Values(RatingCase{"zero clears", "9", 0, true},
                                           RatingCase{"five stars", "9", 100, true},
                                           RatingCase{"leading zeros", "009", 60, true},
                                           RatingCase{"unknown id", "10", 60, false}),
                         edittest::CaseName());

// -1 and 101 are refused as InvalidArgument and a non-numeric id is refused too; none of the calls
// writes.
TEST(SetSongRating, RefusesARatingOutside0To100AndANonNumericId) {
    const QByteArray before = DbImageBuilder().Tracks({Track(9).Rating(80)}).Build().bytes;
    dbtest::TempDb file(before);
    EXPECT_EQ(tledit::SetSongRating(file.path(), "9", 101).kind,
              tldb::DbErrorKind::InvalidArgument);
    EXPECT_EQ(tledit::SetSongRating(file.path(), "9", -1).kind, tldb::DbErrorKind::InvalidArgument);
    EXPECT_FALSE(tledit::SetSongRating(file.path(), "nine", 20).ok);
    EXPECT_EQ(file.ReadBack(), before);
}

// An unknown id is not an error: the call succeeds and the file is neither changed nor rewritten.
TEST(RewriteSongInfo, LeavesTheFileUntouchedForAnUnknownId) {
    const QByteArray before = ImageAround(OldNine());
    dbtest::TempDb file(before);
    const edittest::FileStamp stamp = edittest::StampOf(file.path());
    ASSERT_TRUE(tledit::RewriteSongInfo(file.path(), "10", MinimalInfo(), 0).ok);
    EXPECT_EQ(file.ReadBack(), before);
    EXPECT_EQ(edittest::StampOf(file.path()), stamp);
}

}  // namespace

#include "db/CatalogueReaders.h"
#include "tests/support/DbImageBuilder.h"

#include <gtest/gtest.h>

using namespace tldb;
using namespace dbtest;

namespace {

Catalogue ReadAll(const QByteArray& bytes) {
    TempDb file(bytes);
    Catalogue catalogue;
    EXPECT_TRUE(ReadPlaylistNames(file.path(), catalogue)) << "playlist names";
    EXPECT_TRUE(ReadCatalogue(file.path(), catalogue)) << "catalogue";
    return catalogue;
}

QStringList TrackIdsOf(const QByteArray& bytes, const QString& title, bool& ordinary) {
    TempDb file(bytes);
    QStringList ids;
    const DbStatus status = ReadPlaylistTrackIds(file.path(), title, ids, ordinary);
    EXPECT_TRUE(status) << status.message.toStdString();
    return ids;
}

using Texts = std::array<QString, kSongSlotCount>;

struct TrackCase {
    const char* name;
    Track track;
    Texts expected;
};

TEST(ReadCatalogue, FillsEachSlotFromItsDataChunk) {
    const QString unknown = QStringLiteral("Unknow");
    const QString clef = QString::fromUtf8("Clef \xF0\x9D\x84\x9E");
    const TrackCase cases[] = {
        {"no data chunks: defaults",
         Track(7),
         {unknown, unknown, unknown, unknown, unknown, unknown, "", "", "7"}},
        {"every text",
         Track(8)
             .Title("T")
             .Album("Al")
             .Artist("Ar")
             .Genre("G")
             .Comment("C")
             .Composer("Co")
             .FileType("MPEG audio file")
             .Location(":iPod_Control:Music:F01:ABCD.mp3"),
         {"T", "Al", "Ar", "G", "C", "Co", "MPEG audio file", ":iPod_Control:Music:F01:ABCD.mp3",
          "8"}},
        {"an empty text replaces the default",
         Track(9).Title("").Artist(""),
         {"", unknown, "", unknown, unknown, unknown, "", "", "9"}},
        {"types 15, 16, 17 and 7 between the texts",
         Track(10)
             .Title("A")
             .Chunk(DataChunk(15, QByteArray(37, '\xFF')))
             .Text(7, "Bass Booster")
             .Chunk(DataChunk(16, "\x01\x02"))
             .Chunk(DataChunk(17, QByteArray(200, '\0')))
             .Artist("B")
             .Chunk(DataChunk(32, QByteArray(8, 'x')))
             .Album("C"),
         {"A", "C", "B", unknown, unknown, unknown, "", "", "10"}},
        {"UTF-8 string chunk (offset 24 = 2)",
         Track(11).Utf8Text(1, QString::fromUtf8("Café")).Artist("X"),
         {QString::fromUtf8("Café"), unknown, "X", unknown, unknown, unknown, "", "", "11"}},
        {"surrogate pair and unpaired surrogate",
         Track(12).Title(clef).Chunk(RawUtf16StringChunk(4, QByteArray::fromHex("610000d86200"))),
         {clef, unknown, QStringLiteral("a\uFFFDb"), unknown, unknown, unknown, "", "", "12"}},
        {"header of 156 bytes",
         Track(13).HeaderSize(156).Title("Short"),
         {"Short", unknown, unknown, unknown, unknown, unknown, "", "", "13"}},
        {"header of 160 bytes",
         Track(14).HeaderSize(160).Genre("Jazz"),
         {unknown, unknown, unknown, "Jazz", unknown, unknown, "", "", "14"}},
        {"header of 40 bytes",
         Track(15).HeaderSize(40).Title("Tiny"),
         {"Tiny", unknown, unknown, unknown, unknown, unknown, "", "", "15"}},
        {"header of 624 bytes",
         Track(16).HeaderSize(624).Title("Long"),
         {"Long", unknown, unknown, unknown, unknown, unknown, "", "", "16"}},
        {"id beyond 31 bits",
         Track(4000000000u).Title("Big"),
         {"Big", unknown, unknown, unknown, unknown, unknown, "", "", "4000000000"}},
    };
    for (const TrackCase& c : cases) {
        const Catalogue catalogue =
            ReadAll(DbImageBuilder().Tracks({c.track}).Playlists({}).Build().bytes);
        ASSERT_EQ(catalogue.SongList.size(), 1u) << c.name;
        EXPECT_EQ(catalogue.SongList[0].Texts, c.expected) << c.name;
        EXPECT_EQ(catalogue.SongIds, QStringList{c.expected[8]}) << c.name;
    }
}

TEST(ReadCatalogue, ReadsFileSizeRatingAndKeepsFileOrder) {
    const Catalogue catalogue =
        ReadAll(DbImageBuilder()
                    .Tracks({Track(30).Rating(60).FileSize(123456),
                             Track(5).Rating(100).FileSize(-2), Track(30).Title("same id again")})
                    .Build()
                    .bytes);
    ASSERT_EQ(catalogue.SongList.size(), 3u);
    EXPECT_EQ(catalogue.SongIds, (QStringList{"30", "5", "30"}));
    EXPECT_EQ(catalogue.SongList[0].Rating, 60);
    EXPECT_EQ(catalogue.SongList[0].FileSize, 123456);
    EXPECT_EQ(catalogue.SongList[1].FileSize, -2);  // a signed 32-bit field in memory
    EXPECT_EQ(catalogue.SongList[2].Title(), "same id again");
}

TEST(ReadCatalogue, FileTypeNamesKeepTheFirstSpellingOfEachName) {
    const Catalogue catalogue = ReadAll(
        DbImageBuilder()
            .Tracks({Track(1).FileType("MPEG audio file"), Track(2).FileType("mpeg AUDIO file"),
                     Track(3), Track(4).FileType("WAV audio file"),
                     Track(5).FileType(QString::fromUtf8("ÄAC audio file")),
                     Track(6).FileType(QString::fromUtf8("äac AUDIO FILE"))})
            .Build()
            .bytes);
    // Sorted before each new name is appended, so only the last one can be out of order.
    EXPECT_EQ(catalogue.FileTypeNames, (QStringList{"MPEG audio file", "WAV audio file",
                                                    QString::fromUtf8("ÄAC audio file")}));
    EXPECT_EQ(catalogue.SongList[1].FileType(), "mpeg AUDIO file");
    EXPECT_EQ(catalogue.SongList[2].FileType(), "");
}

TEST(ReadCatalogue, FindsTheNextChunkByTotalSizeNotWhereTheTextEnds) {
    QByteArray padded = StringChunk(1, "Padded");
    padded.append(QByteArray(6, '\x7F'));  // TotalSize says 6 bytes more than the text needs
    padded[8] = static_cast<char>(padded.size());
    const Catalogue catalogue =
        ReadAll(DbImageBuilder().Tracks({Track(1).Chunk(padded).Artist("After")}).Build().bytes);
    EXPECT_EQ(catalogue.SongList[0].Title(), "Padded");
    EXPECT_EQ(catalogue.SongList[0].Artist(), "After");
}

TEST(ReadCatalogue, ADamagedTrackEndsTheReadWithTheTracksBeforeIt) {
    BuiltDb db = DbImageBuilder().Tracks({Track(1), Track(2), Track(3), Track(4)}).Build();
    db.SetU32(db.trackStarts[2] + 8, 0);
    TempDb file(db.bytes);
    Catalogue catalogue;
    const DbStatus status = ReadCatalogue(file.path(), catalogue);
    EXPECT_FALSE(status);
    EXPECT_EQ(status.kind, DbErrorKind::Damaged);
    EXPECT_EQ(status.offset, db.trackStarts[2]);
    EXPECT_EQ(catalogue.SongIds, (QStringList{"1", "2"}));
    EXPECT_EQ(catalogue.SongList.size(), 2u);
}

TEST(ReadCatalogue, WithoutTrackSectionTheCatalogueIsEmpty) {
    TempDb file(DbImageBuilder().Playlists({Playlist("A")}).RawSection(4, {}).Build().bytes);
    Catalogue catalogue;
    catalogue.SongList.resize(2);
    catalogue.SongIds = QStringList{"1", "2"};
    EXPECT_TRUE(ReadCatalogue(file.path(), catalogue));
    EXPECT_TRUE(catalogue.SongList.empty());
    EXPECT_TRUE(catalogue.SongIds.empty());
}

TEST(ReadPlaylistNames, ListsEveryTitleAndTheOrdinaryOnes) {
    const Catalogue catalogue =
        ReadAll(DbImageBuilder()
                    .Tracks({Track(1)})
                    .Playlists({Playlist("Library").Master().Items({1}), Playlist("Mix").Items({1}),
                                Playlist("Mix").Chunk(DataChunk(
                                    100, QByteArray(600, '\0'))),  // two chunks: still ordinary
                                Playlist("Smart")
                                    .Chunk(DataChunk(50, "rules"))
                                    .Chunk(DataChunk(51, "more")),  // three chunks
                                Playlist::Untitled().Chunk(
                                    DataChunk(100, QByteArray(20, '\0'))),  // contributes nothing
                                Playlist("mix")})
                    .Build()
                    .bytes);
    EXPECT_EQ(catalogue.PlaylistNames, (QStringList{"Library", "Mix", "Mix", "Smart", "mix"}));
    EXPECT_EQ(catalogue.OrdinaryPlaylists, (QStringList{"Mix", "Mix", "mix"}));
}

TEST(ReadPlaylistNames, SkipsTheFirstSectionAndTheLastPlaylistSectionWins) {
    const QByteArray bytes = DbImageBuilder()
                                 .Playlists({Playlist("In the first section")})
                                 .Tracks({Track(1)})
                                 .Playlists({Playlist("Earlier")})
                                 .RawSection(4, {})
                                 .Playlists({Playlist("Later"), Playlist("Later too")})
                                 .Build()
                                 .bytes;
    const Catalogue catalogue = ReadAll(bytes);
    EXPECT_EQ(catalogue.PlaylistNames, (QStringList{"Later", "Later too"}));
    EXPECT_EQ(catalogue.SongList.size(), 1u);
}

TEST(ReadPlaylistNames, WithoutPlaylistSectionTheListsKeepWhatTheyHeld) {
    TempDb file(
        DbImageBuilder().Tracks({Track(1)}).Playlists({Playlist("Podcasts")}, 3).Build().bytes);
    QStringList names{"kept"}, ordinary{"kept too"};
    EXPECT_TRUE(ReadPlaylistNames(file.path(), names, ordinary));
    EXPECT_EQ(names, QStringList{"kept"});
    EXPECT_EQ(ordinary, QStringList{"kept too"});
}

TEST(ReadPlaylistNames, ADamagedWalkFailsNamingTheChunkAndKeepsWhatWasRead) {
    BuiltDb db = DbImageBuilder()
                     .Tracks({Track(1)})
                     .Playlists({Playlist("First"), Playlist("Second")})
                     .Build();
    db.SetU32(db.playlistStarts[1] + 8, 0xFFFFFF);  // the second playlist reaches past the file
    TempDb file(db.bytes);
    QStringList names{"old"}, ordinary{"old"};
    const DbStatus status = ReadPlaylistNames(file.path(), names, ordinary);
    EXPECT_FALSE(status);
    EXPECT_EQ(status.kind, DbErrorKind::Damaged);
    EXPECT_EQ(status.offset, db.playlistStarts[1]);
    EXPECT_EQ(names, QStringList{"First"});
}

TEST(ReadPlaylistNames, AMissingFileIsAnIoFailure) {
    QStringList names, ordinary;
    const DbStatus status =
        ReadPlaylistNames(QStringLiteral("/nonexistent/iTunesDB"), names, ordinary);
    EXPECT_FALSE(status);
    EXPECT_EQ(status.kind, DbErrorKind::Io);
    EXPECT_EQ(status.offset, -1);
}

TEST(ReadPlaylistTrackIds, ReturnsTheItemsOfTheFirstPlaylistWithTheExactTitle) {
    const QByteArray bytes =
        DbImageBuilder()
            .Tracks({Track(3), Track(5), Track(8)})
            .Playlists({Playlist("Library").Master().Items({3, 5, 8}),
                        Playlist("Mix").Items({8, 3}), Playlist("Mix").Items({5}),
                        Playlist("Indexed")
                            .Chunk(DataChunk(100, QByteArray(20, '\0')))
                            .Chunk(IndexChunk(3, {0, 1}))
                            .Items({5, 3})})
            .Build()
            .bytes;
    struct Case {
        QString title;
        QStringList ids;
        bool ordinary;  // the flag afterwards, starting from true or false
    };
    const Case cases[] = {
        {"Library", {"3", "5", "8"}, false},
        {"Mix", {"8", "3"}, true},       // the first of two with the same title
        {"Indexed", {"5", "3"}, false},  // three data chunks: not ordinary
    };
    for (const Case& c : cases) {
        for (const bool before : {true, false}) {
            bool ordinary = before;
            EXPECT_EQ(TrackIdsOf(bytes, c.title, ordinary), c.ids) << c.title.toStdString();
            EXPECT_EQ(ordinary, c.ordinary) << c.title.toStdString();
        }
    }
    for (const bool before : {true, false}) {  // letter case counts: nothing found, flag unchanged
        bool ordinary = before;
        EXPECT_TRUE(TrackIdsOf(bytes, "mix", ordinary).isEmpty());
        EXPECT_EQ(ordinary, before);
    }
}

TEST(ReadPlaylistTrackIds, ReadsThePlaylistSectionBehindTheTracksWhateverTheSectionOrder) {
    // iTunes writes 4, 1, 3, 2, 5; the podcast section 3 groups its items.
    const QByteArray itunesOrder =
        DbImageBuilder()
            .RawSection(4, {DataChunk(200, "album")})
            .Tracks({Track(1), Track(2)})
            .Playlists({Playlist("Podcasts").RawItem(GroupHeaderItem(900, "Show A")).Items({2})}, 3)
            .Playlists({Playlist("Podcasts").Items({1, 2})}, 2)
            .Playlists({Playlist("Podcasts").Items({2, 2, 2})}, 5)
            .Build()
            .bytes;
    bool ordinary = false;
    EXPECT_EQ(TrackIdsOf(itunesOrder, "Podcasts", ordinary), (QStringList{"1", "2"}));

    // The same with the podcast section last, as other tools write it (1, 3, 2, 4, ...).
    const QByteArray otherOrder = DbImageBuilder()
                                      .Tracks({Track(1), Track(2)})
                                      .Playlists({Playlist("P").Items({2})}, 3)
                                      .Playlists({Playlist("P").Items({1})}, 2)
                                      .RawSection(4, {})
                                      .Build()
                                      .bytes;
    EXPECT_EQ(TrackIdsOf(otherOrder, "P", ordinary), QStringList{"1"});
}

TEST(ReadPlaylistTrackIds, LeavesPodcastGroupHeadersOut) {
    const QByteArray bytes =
        DbImageBuilder()
            .Tracks({Track(1), Track(2)})
            .Playlists({Playlist("Podcasts").RawItem(GroupHeaderItem(900, "Show A")).Items({1, 2})})
            .Build()
            .bytes;
    bool ordinary = false;
    EXPECT_EQ(TrackIdsOf(bytes, "Podcasts", ordinary), (QStringList{"1", "2"}));
}

TEST(ReadPlaylistTrackIds, ItemsWithoutPositionChunkAreSteppedByTheirSize) {
    // Some tools write 76-byte items with no data chunk at all.
    QByteArray bare = ItemChunk(4, 1).left(76);
    bare[8] = 76;
    bare[12] = 0;
    const QByteArray bytes = DbImageBuilder()
                                 .Tracks({Track(4), Track(6)})
                                 .Playlists({Playlist("P").RawItem(bare).Items({6})})
                                 .Build()
                                 .bytes;
    bool ordinary = false;
    EXPECT_EQ(TrackIdsOf(bytes, "P", ordinary), (QStringList{"4", "6"}));
}

TEST(Readers, SectionWalksStopAtTheEndOfTheFile) {
    // The header counts five sections; the file holds two.
    const QByteArray bytes = DbImageBuilder()
                                 .Tracks({Track(1).Title("Only")})
                                 .Playlists({Playlist("L").Master().Items({1})})
                                 .SectionCount(5)
                                 .Build()
                                 .bytes;
    const Catalogue catalogue = ReadAll(bytes);
    EXPECT_EQ(catalogue.PlaylistNames, QStringList{"L"});
    ASSERT_EQ(catalogue.SongList.size(), 1u);
    bool ordinary = true;
    EXPECT_EQ(TrackIdsOf(bytes, "L", ordinary), QStringList{"1"});
}

TEST(Readers, ReadTheSameFromMemory) {
    const QByteArray bytes = BuildSyntheticDatabase(25);
    std::vector<TSongInfo> songs;
    QStringList ids, types, names, ordinary, items;
    bool shown = false;
    ReadCatalogueFrom(ByteView(bytes), songs, ids, types);
    ReadPlaylistNamesFrom(ByteView(bytes), names, ordinary);
    ReadPlaylistTrackIdsFrom(ByteView(bytes), "iPod", items, shown);
    EXPECT_EQ(songs.size(), 25u);
    EXPECT_EQ(types, QStringList{"MPEG audio file"});
    EXPECT_EQ(names, (QStringList{"iPod", "Favourites", "Road Trip"}));
    EXPECT_EQ(ordinary, (QStringList{"Favourites", "Road Trip"}));
    EXPECT_EQ(items, ids);
}

// The value readers return what the refill forms put into the lists.
TEST(ValueReaders, ReturnWhatTheRefillFormsFill) {
    const QByteArray bytes = BuildSyntheticDatabase(25);
    TempDb file(bytes);
    Catalogue catalogue;
    ASSERT_TRUE(ReadPlaylistNames(file.path(), catalogue));
    ASSERT_TRUE(ReadCatalogue(file.path(), catalogue));

    const DbResult<PlaylistTitles> titles = ReadPlaylistTitles(file.path());
    ASSERT_TRUE(titles) << titles.status().message.toStdString();
    EXPECT_TRUE(titles->sectionFound);
    EXPECT_EQ(titles->all, catalogue.PlaylistNames);
    EXPECT_EQ(titles->ordinary, catalogue.OrdinaryPlaylists);

    const DbResult<TrackList> tracks = ReadTrackList(file.path());
    ASSERT_TRUE(tracks);
    EXPECT_EQ(tracks->songIds, catalogue.SongIds);
    EXPECT_EQ(tracks->fileTypeNames, catalogue.FileTypeNames);
    ASSERT_EQ(tracks->songs.size(), catalogue.SongList.size());
    EXPECT_EQ(tracks->songs.back().Texts, catalogue.SongList.back().Texts);

    const DbResult<PlaylistItems> road = ReadPlaylistItems(file.path(), "Road Trip");
    ASSERT_TRUE(road);
    EXPECT_TRUE(road->found);
    EXPECT_TRUE(road->ordinary);
    bool shown = false;
    EXPECT_EQ(road->trackIds, TrackIdsOf(bytes, "Road Trip", shown));
    const DbResult<PlaylistItems> none = ReadPlaylistItems(file.path(), "road trip");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->found);
    EXPECT_TRUE(none->trackIds.isEmpty());
}

TEST(ValueReaders, WithoutTheSectionTheyReadNothingFound) {
    TempDb file(DbImageBuilder().RawSection(4, {}).Playlists({Playlist("P")}, 3).Build().bytes);
    const DbResult<PlaylistTitles> titles = ReadPlaylistTitles(file.path());
    ASSERT_TRUE(titles);
    EXPECT_FALSE(titles->sectionFound);
    EXPECT_TRUE(titles->all.isEmpty());
    const DbResult<TrackList> tracks = ReadTrackList(file.path());
    ASSERT_TRUE(tracks);
    EXPECT_TRUE(tracks->songs.empty());
    const DbResult<PlaylistItems> items = ReadPlaylistItems(file.path(), "P");
    ASSERT_TRUE(items);
    EXPECT_FALSE(items->found);
}

// A failure carries the kind and the offset of the chunk, and no value.
TEST(ValueReaders, AFailureCarriesItsKindAndOffset) {
    BuiltDb db = DbImageBuilder()
                     .Tracks({Track(1), Track(2), Track(3)})
                     .Playlists({Playlist("First").Items({1}), Playlist("Second").Items({2})})
                     .Build();
    db.SetU32(db.trackStarts[1] + 8, 0);
    db.SetU32(db.playlistStarts[1] + 8, 0xFFFFFF);
    TempDb file(db.bytes);
    const struct {
        const char* reader;
        DbStatus status;
        DbErrorKind kind;
        qint64 offset;
    } cases[] = {
        {"titles", ReadPlaylistTitles(file.path()).status(), DbErrorKind::Damaged,
         db.playlistStarts[1]},
        {"tracks", ReadTrackList(file.path()).status(), DbErrorKind::Damaged, db.trackStarts[1]},
        {"items", ReadPlaylistItems(file.path(), "Second").status(), DbErrorKind::Damaged,
         db.playlistStarts[1]},
        {"missing file", ReadTrackList(QStringLiteral("/nonexistent/iTunesDB")).status(),
         DbErrorKind::Io, -1},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.status) << c.reader;
        EXPECT_EQ(c.status.kind, c.kind) << c.reader;
        EXPECT_EQ(c.status.offset, c.offset) << c.reader << ": " << c.status.message.toStdString();
    }
}

}  // namespace

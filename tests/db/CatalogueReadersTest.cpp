/*
 * Tests the readers that turn a device database image into a Catalogue. ReadPlaylistTitles,
 * ReadTrackList and ReadPlaylistItems take a file path and report through DbResult. Their From
 * forms take a ByteView over bytes in memory, and the memory form of the track reader throws
 * DbError on damage. Each test builds an image with DbImageBuilder, sometimes damages it through
 * the recorded chunk starts, writes it to a TempDb and checks what the readers return. The cases
 * cover slot defaults, chunk stepping, section order, when a playlist counts as ordinary, title
 * lookup, and the kind and offset a failure carries.
 */
#include "db/Catalogue.h"
#include "db/CatalogueReaders.h"
#include "tests/support/DbImageBuilder.h"

#include <gtest/gtest.h>

using namespace tldb;
using namespace dbtest;

namespace {

// The titles and the tracks of `bytes`, read from a file as the core reads them.
Catalogue ReadAll(const QByteArray& bytes) {
    // Titles and tracks come from two separate reads of the same file; a failed read is recorded
    // as a test failure and leaves its part of the catalogue at its default, so the checks that
    // follow still run against empty lists.
    TempDb file(bytes);
    Catalogue catalogue;
    DbResult<PlaylistTitles> titles = ReadPlaylistTitles(file.path());
    EXPECT_TRUE(titles) << "playlist titles: " << titles.status().message.toStdString();
    if (titles) {
        catalogue.PlaylistNames = titles->all;
        catalogue.OrdinaryPlaylists = titles->ordinary;
    }
    DbResult<TrackList> tracks = ReadTrackList(file.path());
    EXPECT_TRUE(tracks) << "track list: " << tracks.status().message.toStdString();
    if (tracks) {
        catalogue.SongList = tracks->songs;
        catalogue.SongIds = tracks->songIds;
        catalogue.FileTypeNames = tracks->fileTypeNames;
    }
    return catalogue;
}

// On a failed read the failure is recorded and a default PlaylistItems comes back, so callers
// compare against empty ids.
PlaylistItems ItemsOf(const QByteArray& bytes, const QString& title) {
    TempDb file(bytes);
    const DbResult<PlaylistItems> items = ReadPlaylistItems(file.path(), title);
    EXPECT_TRUE(items) << items.status().message.toStdString();
    return items ? *items : PlaylistItems();
}

QStringList TrackIdsOf(const QByteArray& bytes, const QString& title) {
    return ItemsOf(bytes, title).trackIds;
}

using Texts = std::array<QString, kSongSlotCount>;

// One row of the slot test: the track to build and the texts expected. As the cases below fill
// them, the slots run title, album, artist, genre, comment, composer, file type, location, and the
// id in decimal.
struct TrackCase {
    const char* name;
    Track track;
    Texts expected;
};

TEST(ReadTrackList, FillsEachSlotFromItsDataChunk) {
    // The first six slots default to this text when a track carries no chunk for them; file type
    // and location default to empty.
    const QString unknown = QStringLiteral("Unknow");
    // Four UTF-8 bytes make one character outside the basic plane, so the title needs a surrogate
    // pair once held as UTF-16.
    const QString clef = QString::fromUtf8("Clef \xF0\x9D\x84\x9E");
    // Chunk types with no slot, a text of type 7 among them, are stepped over without touching any
    // slot. A text given as empty still replaces the default. Headers from 40 to 624 bytes all
    // give the same texts. An id of 4000000000, past 31 bits, still prints unsigned. In the raw
    // UTF-16 case the unpaired surrogate comes out as U+FFFD between a and b.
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
    // Each case is read as the only track of an image with an empty playlist section, and its id
    // list must hold just the id slot.
    for (const TrackCase& c : cases) {
        const Catalogue catalogue =
            ReadAll(DbImageBuilder().Tracks({c.track}).Playlists({}).Build().bytes);
        ASSERT_EQ(catalogue.SongList.size(), 1u) << c.name;
        EXPECT_EQ(catalogue.SongList[0].Texts, c.expected) << c.name;
        EXPECT_EQ(catalogue.SongIds, QStringList{c.expected[8]}) << c.name;
    }
}

TEST(ReadTrackList, ReadsFileSizeRatingAndKeepsFileOrder) {
    // Tracks keep file order, and a repeated id is kept twice rather than merged; the third track,
    // id 30 again, carries its own title.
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

TEST(ReadTrackList, FileTypeNamesKeepTheFirstSpellingOfEachName) {
    // Names compare without regard to letter case, non-ASCII letters included, so the second MPEG
    // spelling and the second ÄAC spelling are dropped; the track with no file type adds no name.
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
    // Each song still keeps its own spelling; only the name list is folded.
    EXPECT_EQ(catalogue.SongList[1].FileType(), "mpeg AUDIO file");
    // A track without a file type chunk has an empty slot.
    EXPECT_EQ(catalogue.SongList[2].FileType(), "");
}

TEST(ReadTrackList, FindsTheNextChunkByTotalSizeNotWhereTheTextEnds) {
    QByteArray padded = StringChunk(1, "Padded");
    padded.append(QByteArray(6, '\x7F'));  // TotalSize says 6 bytes more than the text needs
    // Writing the byte at offset 8 sets the size field the reader steps by; one byte suffices
    // because the chunk stays under 256 bytes.
    padded[8] = static_cast<char>(padded.size());
    const Catalogue catalogue =
        ReadAll(DbImageBuilder().Tracks({Track(1).Chunk(padded).Artist("After")}).Build().bytes);
    // The title is still exactly Padded, so the 0x7F pad is not read as text, while finding Artist
    // after the pad shows the step uses TotalSize.
    EXPECT_EQ(catalogue.SongList[0].Title(), "Padded");
    EXPECT_EQ(catalogue.SongList[0].Artist(), "After");
}

TEST(ReadTrackList, ADamagedTrackFailsTheReadNamingIt) {
    BuiltDb db = DbImageBuilder().Tracks({Track(1), Track(2), Track(3), Track(4)}).Build();
    // Zeroing the size field at offset 8 of the third track is reported as damage at that track's
    // start, and the whole read fails even though the earlier tracks were intact.
    db.SetU32(db.trackStarts[2] + 8, 0);
    TempDb file(db.bytes);
    const DbResult<TrackList> tracks = ReadTrackList(file.path());
    EXPECT_FALSE(tracks);
    EXPECT_EQ(tracks.status().kind, DbErrorKind::Damaged);
    EXPECT_EQ(tracks.status().offset, db.trackStarts[2]);
    // The memory form reports the same damage by throwing DbError instead of returning a status.
    EXPECT_THROW(ReadTrackListFrom(ByteView(db.bytes)), DbError);
}

TEST(ReadTrackList, WithoutTrackSectionTheListIsEmpty) {
    // The image has a playlist section and an empty type-4 section but no track section; the read
    // still succeeds with every list empty.
    TempDb file(DbImageBuilder().Playlists({Playlist("A")}).RawSection(4, {}).Build().bytes);
    const DbResult<TrackList> tracks = ReadTrackList(file.path());
    ASSERT_TRUE(tracks);
    EXPECT_TRUE(tracks->songs.empty());
    EXPECT_TRUE(tracks->songIds.empty());
    EXPECT_TRUE(tracks->fileTypeNames.empty());
}

TEST(ReadPlaylistTitles, ListsEveryTitleAndTheOrdinaryOnes) {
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
    // Every titled playlist is listed in file order; repeated titles and the lower-case mix all
    // stay, and the untitled playlist appears in neither list.
    EXPECT_EQ(catalogue.PlaylistNames, (QStringList{"Library", "Mix", "Mix", "Smart", "mix"}));
    // Only non-master playlists with one or two data chunks, the title counted, are ordinary:
    // Library is the master and Smart has three chunks.
    EXPECT_EQ(catalogue.OrdinaryPlaylists, (QStringList{"Mix", "Mix", "mix"}));
}

// Some tools write the master playlist without a title: it is listed, and
// found, under the name the caller gives it; without one it is left out.
TEST(ReadPlaylistTitles, AnUntitledMasterGoesByTheGivenName) {
    const QByteArray untitledMaster =
        DbImageBuilder()
            .Tracks({Track(1), Track(2)})
            .Playlists({Playlist::Untitled().Master().Items({2, 1}), Playlist("Mix").Items({1}),
                        Playlist::Untitled().Items({2})})  // an ordinary one stays unlisted
            .Build()
            .bytes;
    const QByteArray titledMaster =
        DbImageBuilder()
            .Tracks({Track(1)})
            .Playlists({Playlist("Library").Master().Items({1}), Playlist("Mix").Items({1})})
            .Build()
            .bytes;
    struct Case {
        const char* name;
        QByteArray bytes;
        QString untitledMaster;
        QStringList all;
        QString master;
        QStringList masterItems;  // the items found under `untitledMaster`
    };
    // With a name, the untitled master is listed first under it and its items are found by it.
    // With a null name, it is dropped from every list. A master with its own title keeps that
    // title, so looking up Pocket then finds nothing.
    const Case cases[] = {
        {"named", untitledMaster, "Pocket", {"Pocket", "Mix"}, "Pocket", {"2", "1"}},
        {"no name given", untitledMaster, {}, {"Mix"}, {}, {}},
        {"a title of its own wins", titledMaster, "Pocket", {"Library", "Mix"}, "Library", {}},
    };
    for (const Case& c : cases) {
        const PlaylistTitles titles = ReadPlaylistTitlesFrom(ByteView(c.bytes), c.untitledMaster);
        EXPECT_EQ(titles.all, c.all) << c.name;
        // The untitled ordinary playlist never enters the ordinary list, whatever name is given.
        EXPECT_EQ(titles.ordinary, QStringList{"Mix"}) << c.name;
        EXPECT_EQ(titles.master, c.master) << c.name;
        // Nullness is checked on its own because QString compares a null and an empty string
        // equal; without a name the master must come back null.
        EXPECT_EQ(titles.master.isNull(), c.master.isNull()) << c.name;
        const PlaylistItems master =
            ReadPlaylistItemsFrom(ByteView(c.bytes), c.untitledMaster, c.untitledMaster);
        EXPECT_EQ(master.found, !c.masterItems.isEmpty()) << c.name;
        EXPECT_EQ(master.trackIds, c.masterItems) << c.name;
        // The master is not ordinary in any case, even when found by its given name.
        EXPECT_FALSE(master.ordinary) << c.name;
    }
    // The file forms take the name alike.
    TempDb file(untitledMaster);
    const DbResult<PlaylistTitles> titles = ReadPlaylistTitles(file.path(), "Pocket");
    ASSERT_TRUE(titles);
    EXPECT_EQ(titles->all, (QStringList{"Pocket", "Mix"}));
    const DbResult<PlaylistItems> items = ReadPlaylistItems(file.path(), "Pocket", "Pocket");
    ASSERT_TRUE(items);
    EXPECT_EQ(items->trackIds, (QStringList{"2", "1"}));
}

TEST(ReadPlaylistTitles, SkipsTheFirstSectionAndTheLastPlaylistSectionWins) {
    // The first section is a playlist section, yet its title never appears. Of the two later
    // playlist sections, the last supplies every title, and the empty type-4 section between them
    // does not stop the walk.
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

TEST(ReadPlaylistTitles, APodcastSectionAloneIsNoTitleSection) {
    // The only playlist section is given type 3 through the second argument to Playlists.
    TempDb file(
        DbImageBuilder().Tracks({Track(1)}).Playlists({Playlist("Podcasts")}, 3).Build().bytes);
    const DbResult<PlaylistTitles> titles = ReadPlaylistTitles(file.path());
    ASSERT_TRUE(titles);
    // Finding no title section is not a failure: the read succeeds with sectionFound false and
    // both lists empty.
    EXPECT_FALSE(titles->sectionFound);
    EXPECT_TRUE(titles->all.isEmpty());
    EXPECT_TRUE(titles->ordinary.isEmpty());
}

TEST(ReadPlaylistTitles, ADamagedWalkFailsNamingTheChunk) {
    BuiltDb db = DbImageBuilder()
                     .Tracks({Track(1)})
                     .Playlists({Playlist("First"), Playlist("Second")})
                     .Build();
    db.SetU32(db.playlistStarts[1] + 8, 0xFFFFFF);  // the second playlist reaches past the file
    TempDb file(db.bytes);
    const DbResult<PlaylistTitles> titles = ReadPlaylistTitles(file.path());
    // One bad playlist fails the whole read although the first one was intact, and the offset
    // names the bad chunk rather than its section.
    EXPECT_FALSE(titles);
    EXPECT_EQ(titles.status().kind, DbErrorKind::Damaged);
    EXPECT_EQ(titles.status().offset, db.playlistStarts[1]);
}

TEST(ReadPlaylistTitles, AMissingFileIsAnIoFailure) {
    const DbResult<PlaylistTitles> titles =
        ReadPlaylistTitles(QStringLiteral("/nonexistent/iTunesDB"));
    EXPECT_FALSE(titles);
    EXPECT_EQ(titles.status().kind, DbErrorKind::Io);
    // An I/O failure has no chunk to point at, so its offset is -1.
    EXPECT_EQ(titles.status().offset, -1);
}

TEST(ReadPlaylistItems, ReturnsTheItemsOfTheFirstPlaylistWithTheExactTitle) {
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
        bool found;
        QStringList ids;
        bool ordinary;
    };
    // The lookup matches titles exactly and the first match wins. Indexed has its title, a
    // type-100 chunk and an index chunk, three in all, so it is not ordinary; the master is not
    // ordinary either.
    const Case cases[] = {
        {"Library", true, {"3", "5", "8"}, false},
        {"Mix", true, {"8", "3"}, true},       // the first of two with the same title
        {"Indexed", true, {"5", "3"}, false},  // three data chunks: not ordinary
        {"mix", false, {}, false},             // letter case counts: nothing found
    };
    for (const Case& c : cases) {
        // Each title is read from a fresh temporary file holding the same image.
        const PlaylistItems items = ItemsOf(bytes, c.title);
        EXPECT_EQ(items.found, c.found) << c.title.toStdString();
        EXPECT_EQ(items.trackIds, c.ids) << c.title.toStdString();
        EXPECT_EQ(items.ordinary, c.ordinary) << c.title.toStdString();
    }
}

TEST(ReadPlaylistItems, ReadsThePlaylistSectionBehindTheTracksWhateverTheSectionOrder) {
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
    // Only the type-2 section answers. The type-3 section would give 2 and the type-5 section 2,
    // 2, 2, and the type-4 section before the tracks is passed over.
    EXPECT_EQ(TrackIdsOf(itunesOrder, "Podcasts"), (QStringList{"1", "2"}));

    // The same with the podcast section last, as other tools write it (1, 3, 2, 4, ...).
    const QByteArray otherOrder = DbImageBuilder()
                                      .Tracks({Track(1), Track(2)})
                                      .Playlists({Playlist("P").Items({2})}, 3)
                                      .Playlists({Playlist("P").Items({1})}, 2)
                                      .RawSection(4, {})
                                      .Build()
                                      .bytes;
    // Here section 3 comes first and would give 2; the type-2 section behind it still wins.
    EXPECT_EQ(TrackIdsOf(otherOrder, "P"), QStringList{"1"});
}

TEST(ReadPlaylistItems, LeavesPodcastGroupHeadersOut) {
    const QByteArray bytes =
        DbImageBuilder()
            .Tracks({Track(1), Track(2)})
            .Playlists({Playlist("Podcasts").RawItem(GroupHeaderItem(900, "Show A")).Items({1, 2})})
            .Build()
            .bytes;
    // The group header item is dropped and only the two track items remain.
    EXPECT_EQ(TrackIdsOf(bytes, "Podcasts"), (QStringList{"1", "2"}));
}

TEST(ReadPlaylistItems, ItemsWithoutPositionChunkAreSteppedByTheirSize) {
    // Some tools write 76-byte items with no data chunk at all.
    QByteArray bare = ItemChunk(4, 1).left(76);
    // The item is cut to 76 bytes, its size at offset 8 is set to match, and the byte at offset 12
    // is cleared; the reader must still take track 4 from it and step by those 76 bytes to reach
    // track 6.
    bare[8] = 76;
    bare[12] = 0;
    const QByteArray bytes = DbImageBuilder()
                                 .Tracks({Track(4), Track(6)})
                                 .Playlists({Playlist("P").RawItem(bare).Items({6})})
                                 .Build()
                                 .bytes;
    EXPECT_EQ(TrackIdsOf(bytes, "P"), (QStringList{"4", "6"}));
}

TEST(Readers, SectionWalksStopAtTheEndOfTheFile) {
    // The header counts five sections; the file holds two.
    const QByteArray bytes = DbImageBuilder()
                                 .Tracks({Track(1).Title("Only")})
                                 .Playlists({Playlist("L").Master().Items({1})})
                                 .SectionCount(5)
                                 .Build()
                                 .bytes;
    // The walks end at the end of the file instead of failing on the three sections the header
    // counts but the file lacks, and every reader still succeeds.
    const Catalogue catalogue = ReadAll(bytes);
    EXPECT_EQ(catalogue.PlaylistNames, QStringList{"L"});
    ASSERT_EQ(catalogue.SongList.size(), 1u);
    EXPECT_EQ(TrackIdsOf(bytes, "L"), QStringList{"1"});
}

// The file forms return what the forms over bytes in memory read.
TEST(Readers, ReadTheSameFromMemory) {
    // A generated image with 25 tracks and three playlists, iPod being the master, as the checks
    // below expect.
    const QByteArray bytes = BuildSyntheticDatabase(25);
    const ByteView view(bytes);
    const PlaylistTitles titles = ReadPlaylistTitlesFrom(view);
    const TrackList tracks = ReadTrackListFrom(view);
    const PlaylistItems master = ReadPlaylistItemsFrom(view, "iPod");
    EXPECT_TRUE(titles.sectionFound);
    EXPECT_EQ(titles.all, (QStringList{"iPod", "Favourites", "Road Trip"}));
    EXPECT_EQ(titles.ordinary, (QStringList{"Favourites", "Road Trip"}));
    EXPECT_EQ(tracks.songs.size(), 25u);
    EXPECT_EQ(tracks.fileTypeNames, QStringList{"MPEG audio file"});
    EXPECT_TRUE(master.found);
    EXPECT_FALSE(master.ordinary);
    // The master lists every track in track-list order.
    EXPECT_EQ(master.trackIds, tracks.songIds);

    TempDb file(bytes);
    const DbResult<PlaylistTitles> fileTitles = ReadPlaylistTitles(file.path());
    ASSERT_TRUE(fileTitles) << fileTitles.status().message.toStdString();
    EXPECT_TRUE(fileTitles->sectionFound);
    EXPECT_EQ(fileTitles->all, titles.all);
    EXPECT_EQ(fileTitles->ordinary, titles.ordinary);

    const DbResult<TrackList> fileTracks = ReadTrackList(file.path());
    ASSERT_TRUE(fileTracks);
    EXPECT_EQ(fileTracks->songIds, tracks.songIds);
    EXPECT_EQ(fileTracks->fileTypeNames, tracks.fileTypeNames);
    ASSERT_EQ(fileTracks->songs.size(), tracks.songs.size());
    // Only the last song's texts are compared, after the sizes have been checked equal.
    EXPECT_EQ(fileTracks->songs.back().Texts, tracks.songs.back().Texts);

    const DbResult<PlaylistItems> road = ReadPlaylistItems(file.path(), "Road Trip");
    ASSERT_TRUE(road);
    EXPECT_TRUE(road->found);
    EXPECT_TRUE(road->ordinary);
    EXPECT_EQ(road->trackIds, ReadPlaylistItemsFrom(view, "Road Trip").trackIds);
    // Lookup by file also matches letter case exactly, and a miss is a success with found false.
    const DbResult<PlaylistItems> none = ReadPlaylistItems(file.path(), "road trip");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->found);
    EXPECT_TRUE(none->trackIds.isEmpty());
}

TEST(ValueReaders, WithoutTheSectionTheyReadNothingFound) {
    // The image holds only a type-4 section and a type-3 playlist section, so each reader succeeds
    // and reports nothing found.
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
    // Both the second track and the second playlist are damaged. The title and item readers still
    // name the playlist, so the track damage does not stop them, while the track reader names the
    // track.
    db.SetU32(db.trackStarts[1] + 8, 0);
    db.SetU32(db.playlistStarts[1] + 8, 0xFFFFFF);
    TempDb file(db.bytes);
    // Every status is taken while the array is built, each from its own read of the same file.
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

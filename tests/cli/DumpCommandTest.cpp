// tracklark-db dump: the JSON shape, the DB argument forms, refusals.
#include "tests/cli/CliRunner.h"
#include "tests/support/DbImageBuilder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace dbtest;
using clitest::RunTrackLarkDb;

namespace {

// Covers an emoji outside the Basic Multilingual Plane, a CJK title, two playlists both named Mix,
// and a Viewed playlist with two extra data chunks besides its items; track 53 sets only a title
// and a size, so the defaults show.
BuiltDb SmallLibrary() {
    return DbImageBuilder()
        .Tracks({Track(52)
                     .Title(QStringLiteral("Song 🎵"))
                     .Album(QStringLiteral("Album"))
                     .Artist(QStringLiteral("Artist"))
                     .Genre(QStringLiteral("Rock"))
                     .Comment(QStringLiteral("Nice"))
                     .Composer(QStringLiteral("Composer"))
                     .FileType(QStringLiteral("MPEG audio file"))
                     .Location(QStringLiteral(":iPod_Control:Music:F00:A.mp3"))
                     .FileSize(123)
                     .Rating(60),
                 Track(53).Title(QStringLiteral("東京")).FileSize(7)})
        .Playlists({Playlist(QStringLiteral("iPod")).Master().Items({52, 53}),
                    Playlist(QStringLiteral("Mix")).Items({53}),
                    Playlist(QStringLiteral("Mix")).Items({52, 53}),
                    Playlist(QStringLiteral("Viewed"))
                        .Chunk(DataChunk(100, QByteArray(20, 0)))
                        .Chunk(DataChunk(50, QByteArray(8, 0)))
                        .Items({52})})
        .Build();
}

// Playlists come in file order, with the repeated Mix title kept; only the two Mix playlists are
// ordinary, while the master and Viewed are not. Track 53's unset text fields come out as Unknow,
// its file type and location stay empty, and its rating is 0.
const char* const kSmallLibraryJson = R"({
  "playlists": [
    {"title": "iPod", "master": true, "ordinary": false, "track_ids": [52, 53]},
    {"title": "Mix", "master": false, "ordinary": true, "track_ids": [53]},
    {"title": "Mix", "master": false, "ordinary": true, "track_ids": [52, 53]},
    {"title": "Viewed", "master": false, "ordinary": false, "track_ids": [52]}
  ],
  "tracks": [
    {"id": 52, "title": "Song 🎵", "album": "Album", "artist": "Artist", "genre": "Rock",
     "comment": "Nice", "composer": "Composer", "file_type": "MPEG audio file",
     "location": ":iPod_Control:Music:F00:A.mp3", "size": 123, "rating": 60},
    {"id": 53, "title": "東京", "album": "Unknow", "artist": "Unknow", "genre": "Unknow",
     "comment": "Unknow", "composer": "Unknow", "file_type": "", "location": "", "size": 7, "rating": 0}
  ]
})";

// Runs dump --json on a temporary file holding the library; stderr must stay empty on success.
TEST(DumpCommand, JsonHasExactlyTheDocumentedShape) {
    TempDb db(SmallLibrary().bytes);
    const auto result =
        RunTrackLarkDb({QStringLiteral("dump"), QStringLiteral("--json"), db.path()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty());
    QJsonParseError error;
    const QJsonDocument actual = QJsonDocument::fromJson(result.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << result.out.toStdString();
    // QJsonDocument equality ignores key order within objects, so spacing and field order in the
    // output do not matter, but every value and every array order does.
    EXPECT_EQ(actual, QJsonDocument::fromJson(kSmallLibraryJson)) << result.out.toStdString();
}

// Without --json, the table form prints the counts of playlists and tracks and the titles as
// stored.
TEST(DumpCommand, TableListsPlaylistsAndTracks) {
    TempDb db(SmallLibrary().bytes);
    const auto result = RunTrackLarkDb({QStringLiteral("dump"), db.path()});
    ASSERT_EQ(result.exitCode, 0);
    const QString out = QString::fromUtf8(result.out);
    EXPECT_TRUE(out.contains(QStringLiteral("Playlists: 4")));
    EXPECT_TRUE(out.contains(QStringLiteral("Tracks: 2")));
    EXPECT_TRUE(out.contains(QStringLiteral("Song 🎵")));
    // The master's ids, 52 and 53, must appear separated by a space.
    EXPECT_TRUE(out.contains(QStringLiteral("52 53")));
}

// Some tools write the master playlist without a title; it is dumped, with
// its songs, under the name a device without a volume label gets.
TEST(DumpCommand, AnUntitledMasterIsListedAsIPod) {
    // The items are given as 53 then 52 to check that the dump keeps their stored order instead of
    // sorting the ids.
    TempDb db(DbImageBuilder()
                  .Tracks({Track(52), Track(53)})
                  .Playlists({Playlist::Untitled().Master().Items({53, 52}),
                              Playlist(QStringLiteral("Mix")).Items({53})})
                  .Build()
                  .bytes);
    const auto result =
        RunTrackLarkDb({QStringLiteral("dump"), QStringLiteral("--json"), db.path()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonDocument expected = QJsonDocument::fromJson(R"([
    {"title": "iPod", "master": true, "ordinary": false, "track_ids": [53, 52]},
    {"title": "Mix", "master": false, "ordinary": true, "track_ids": [53]}])");
    // Only the playlists array is compared, wrapped in a document so both sides are documents.
    EXPECT_EQ(QJsonDocument(QJsonDocument::fromJson(result.out)["playlists"].toArray()), expected)
        << result.out.toStdString();
}

// A device root whose folders are named in capitals, as FAT volumes may show them.
TEST(DumpCommand, DeviceRootIsResolvedIgnoringLetterCase) {
    // The database is written under upper-case folder names, and the temporary root itself is
    // passed as DB.
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("IPOD_CONTROL/ITUNES")));
    QFile file(root.filePath(QStringLiteral("IPOD_CONTROL/ITUNES/ITUNESDB")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SmallLibrary().bytes);
    file.close();
    const auto result =
        RunTrackLarkDb({QStringLiteral("dump"), QStringLiteral("--json"), root.path()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Getting the same JSON as from a plain file shows that the lookup found the database.
    EXPECT_EQ(QJsonDocument::fromJson(result.out), QJsonDocument::fromJson(kSmallLibraryJson));
}

TEST(DumpCommand, UnreadableDatabasesExitWith2AndOneStderrLine) {
    const BuiltDb good = SmallLibrary();
    BuiltDb hugeCount = good;
    // The master claims 2147483647 items, far beyond what the file holds; the dump must still exit
    // 2 without crashing.
    hugeCount.SetU32(good.playlistStarts[0] + 16, 0x7fffffff);  // ItemCount of the master
    // Each case must also leave stdout empty, so nothing is printed before the error is found.
    const QByteArray cases[] = {
        good.bytes.left(good.trackStarts[1] + 10),  // cut inside the second track
        good.bytes.left(20),                        // cut inside the header
        hugeCount.bytes,
    };
    for (const QByteArray& bytes : cases) {
        TempDb db(bytes);
        const auto result =
            RunTrackLarkDb({QStringLiteral("dump"), QStringLiteral("--json"), db.path()});
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.ErrLines().size(), 1) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    // A folder with no database under it and a path that does not exist are both read failures
    // with exit 2, not usage errors.
    QTemporaryDir emptyFolder;
    for (const QString& missing :
         {emptyFolder.path(), emptyFolder.filePath(QStringLiteral("nothing-here"))}) {
        const auto result = RunTrackLarkDb({QStringLiteral("dump"), missing});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.ErrLines().size(), 1) << result.err.toStdString();
    }
}

// 64 is the sysexits usage-error value; the cases are no DB, an unknown option, two DBs, and check
// given --json.
TEST(DumpCommand, BadCommandLinesExitWith64) {
    TempDb db(SmallLibrary().bytes);
    const QStringList cases[] = {
        {QStringLiteral("dump")},
        {QStringLiteral("dump"), QStringLiteral("--xml"), db.path()},
        {QStringLiteral("dump"), db.path(), db.path()},
        {QStringLiteral("check")},
        {QStringLiteral("check"), QStringLiteral("--json"), db.path()},
    };
    // SCOPED_TRACE labels any failure with the command line that caused it.
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const auto result = RunTrackLarkDb(arguments);
        EXPECT_EQ(result.exitCode, 64);
        EXPECT_EQ(result.ErrLines().size(), 1);
    }
    // --help is not an error: the usage goes to stdout with exit 0.
    const auto help = RunTrackLarkDb({QStringLiteral("dump"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("dump [--json] [--force] DB"));
}

}  // namespace

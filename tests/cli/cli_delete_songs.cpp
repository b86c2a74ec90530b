// tracklark-db delete-songs: exit codes, what changes, and what is refused.
#include "db/ChunkTree.h"
#include "db/DbCheck.h"
#include "tests/cli/CliRunner.h"
#include "tests/support/DbImageBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using clitest::RunTrackLarkDb;
using namespace dbtest;

namespace {

// Three tracks, all in the master playlist, with 2 and 3 also in "Mix".
QByteArray ThreeSongs() {
    return DbImageBuilder()
        .Tracks({Track(1).Title("a"), Track(2).Title("b"), Track(3).Title("c")})
        .Playlists({Playlist("iPod").Master().Items({1, 2, 3}), Playlist("Mix").Items({2, 3})})
        .Build()
        .bytes;
}

struct Counts {
    std::size_t tracks;
    quint32 masterItems;
    quint32 mixItems;
};

// Assumes the layout ThreeSongs builds: section 0 holds the tracks, section 1 the playlists, the
// master first and "Mix" second.
Counts CountsOf(const QByteArray& bytes) {
    const tldb::ByteView view(bytes);
    const std::vector<tldb::SectionRef> sections = tldb::ListSections(view);
    const std::vector<tldb::PlaylistRef> playlists = tldb::ListPlaylists(view, sections[1]);
    return {tldb::ListTracks(view, sections[0]).size(), playlists[0].itemCount,
            playlists[1].itemCount};
}

// Deleting 2 and 3 from the whole database removes them from every playlist, leaving 1 track, 1
// master item and 0 in "Mix"; deleting 3 from "Mix" only leaves all 3 tracks and the master
// untouched, with "Mix" down to 1.
TEST(DeleteSongsCommand, WholeDatabaseOrOnePlaylist) {
    TempDb whole(ThreeSongs());
    auto result = RunTrackLarkDb({"delete-songs", whole.path(), "2", "3"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const Counts afterWhole = CountsOf(whole.ReadBack());
    EXPECT_EQ(afterWhole.tracks, 1u);
    EXPECT_EQ(afterWhole.masterItems, 1u);
    EXPECT_EQ(afterWhole.mixItems, 0u);
    // An empty problem list from CheckDatabase means the rewritten database passes every check.
    EXPECT_TRUE(tldb::CheckDatabase(tldb::ByteView(whole.ReadBack())).empty());

    TempDb view(ThreeSongs());
    result = RunTrackLarkDb({"delete-songs", view.path(), "--playlist", "Mix", "3"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const Counts afterView = CountsOf(view.ReadBack());
    EXPECT_EQ(afterView.tracks, 3u);
    EXPECT_EQ(afterView.masterItems, 3u);
    EXPECT_EQ(afterView.mixItems, 1u);
}

// Usage errors exit 64; a missing file or a database outside a device exits 2 with exactly one
// stderr line; every case must leave the file as it was.
TEST(DeleteSongsCommand, RefusalsLeaveTheFileAlone) {
    const QByteArray db = ThreeSongs();
    TempDb file(db);
    struct Case {
        QStringList arguments;
        int exitCode;
    };
    // 4294967296 is 2^32, one past the largest 32-bit id.
    const std::vector<Case> cases = {
        {{"delete-songs", file.path()}, 64},                // no id
        {{"delete-songs", file.path(), "2", "x3"}, 64},     // not a number
        {{"delete-songs", file.path(), "-5"}, 64},          // not an id (an unknown option)
        {{"delete-songs", file.path(), "4294967296"}, 64},  // beyond 32 bits
        {{"delete-songs", file.path(), "--playlist", "mix", "2"}, 64},  // titles match exactly
        {{"delete-songs", file.path(), "--playlist", "iPod", "2"},
         64},  // the master is no ordinary playlist
        {{"delete-songs", file.folder() + "/missing", "2"}, 2},
        {{"delete-songs", file.path(), "--with-files", "--playlist", "Mix", "2"}, 64},
        {{"delete-songs", file.path(), "--with-files", "2"}, 2},  // a loose file: no device
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto result = RunTrackLarkDb(c.arguments);
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_FALSE(result.ErrLines().isEmpty());
        if (c.exitCode == 2) {
            EXPECT_EQ(result.ErrLines().size(), 1);
        }
    }
    // Checked once after all the cases, because they all share one file.
    EXPECT_EQ(file.ReadBack(), db);

    // A database with a checksum is refused (exit 2) and left as it was.
    QByteArray hashed = db;
    // Only this byte differs from db.
    hashed[0x30] = 1;
    TempDb checksummed(hashed);
    const auto result = RunTrackLarkDb({"delete-songs", checksummed.path(), "2"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(checksummed.ReadBack(), hashed);
}

// With --with-files the files of the songs that left go, after the commit,
// but never one reached through a link out of the device.
TEST(DeleteSongsCommand, WithFilesDeletesOnlyTheFilesInsideTheDevice) {
    // Two music files on the device, and one in a folder outside it that LINK.mp3 will point to.
    QTemporaryDir device, outside;
    const QString music = device.path() + "/iPod_Control/Music/F01/";
    ASSERT_TRUE(QDir().mkpath(device.path() + "/iPod_Control/iTunes") && QDir().mkpath(music));
    for (const QString& path :
         {music + "AAAA.mp3", music + "CCCC.mp3", outside.filePath("s.mp3")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(outside.filePath("s.mp3"), music + "LINK.mp3"));
    const QByteArray db =
        DbImageBuilder()
            .Tracks({Track(1).Title("a").Location(":iPod_Control:Music:F01:AAAA.mp3"),
                     Track(2).Title("b").Location(":iPod_Control:Music:F01:LINK.mp3"),
                     Track(3).Title("c").Location(":iPod_Control:Music:F01:CCCC.mp3")})
            .Playlists({Playlist("iPod").Master().Items({1, 2, 3})})
            .Build()
            .bytes;
    QFile dbFile(device.path() + "/iPod_Control/iTunes/iTunesDB");
    ASSERT_TRUE(dbFile.open(QIODevice::WriteOnly) && dbFile.write(db) == db.size());
    dbFile.close();

    // Without the option the files stay.
    auto result = RunTrackLarkDb({"delete-songs", device.path(), "3"});
    // Track 3 leaves the database, but CCCC.mp3 stays because --with-files was not given.
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(music + "CCCC.mp3"));

    // Exit 1 with two stderr lines, one naming LINK.mp3 and one summary: the file behind the link
    // survives, the link itself stays, and AAAA.mp3 goes.
    result = RunTrackLarkDb({"delete-songs", device.path(), "--with-files", "1", "2"});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_EQ(result.ErrLines().size(), 2);
    EXPECT_TRUE(result.err.contains("LINK.mp3"));
    EXPECT_TRUE(result.err.contains("1 files could not be deleted"));
    EXPECT_FALSE(QFileInfo::exists(music + "AAAA.mp3"));
    EXPECT_TRUE(QFileInfo(music + "LINK.mp3").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("s.mp3")));
    // The database was committed despite the file failure: with 3 gone earlier and 1 and 2 now, no
    // tracks are left.
    ASSERT_TRUE(dbFile.open(QIODevice::ReadOnly));
    const tldb::ByteView after(dbFile.readAll());
    EXPECT_EQ(tldb::ListTracks(after, tldb::ListSections(after)[0]).size(), 0u);
}

}  // namespace

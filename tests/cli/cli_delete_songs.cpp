// tracklark-db delete-songs: exit codes, what changes, and what is refused.
#include "db/ChunkTree.h"
#include "db/DbCheck.h"
#include "tests/cli/CliRunner.h"
#include "tests/support/DbImageBuilder.h"

#include <QFile>

#include <gtest/gtest.h>

using clitest::RunTrackLarkDb;
using namespace dbtest;

namespace {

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

Counts CountsOf(const QByteArray& bytes) {
    const tldb::ByteView view(bytes);
    const std::vector<tldb::SectionRef> sections = tldb::ListSections(view);
    const std::vector<tldb::PlaylistRef> playlists = tldb::ListPlaylists(view, sections[1]);
    return {tldb::ListTracks(view, sections[0]).size(), playlists[0].itemCount,
            playlists[1].itemCount};
}

TEST(DeleteSongsCommand, WholeDatabaseOrOnePlaylist) {
    TempDb whole(ThreeSongs());
    auto result = RunTrackLarkDb({"delete-songs", whole.path(), "2", "3"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const Counts afterWhole = CountsOf(whole.ReadBack());
    EXPECT_EQ(afterWhole.tracks, 1u);
    EXPECT_EQ(afterWhole.masterItems, 1u);
    EXPECT_EQ(afterWhole.mixItems, 0u);
    EXPECT_TRUE(tldb::CheckDatabase(tldb::ByteView(whole.ReadBack())).empty());

    TempDb view(ThreeSongs());
    result = RunTrackLarkDb({"delete-songs", view.path(), "--playlist", "Mix", "3"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const Counts afterView = CountsOf(view.ReadBack());
    EXPECT_EQ(afterView.tracks, 3u);
    EXPECT_EQ(afterView.masterItems, 3u);
    EXPECT_EQ(afterView.mixItems, 1u);
}

TEST(DeleteSongsCommand, RefusalsLeaveTheFileAlone) {
    const QByteArray db = ThreeSongs();
    TempDb file(db);
    struct Case {
        QStringList arguments;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {{"delete-songs", file.path()}, 64},                // no id
        {{"delete-songs", file.path(), "2", "x3"}, 64},     // not a number
        {{"delete-songs", file.path(), "-5"}, 64},          // not an id (an unknown option)
        {{"delete-songs", file.path(), "4294967296"}, 64},  // beyond 32 bits
        {{"delete-songs", file.path(), "--playlist", "mix", "2"}, 64},  // titles match exactly
        {{"delete-songs", file.path(), "--playlist", "iPod", "2"},
         64},  // the master is no ordinary playlist
        {{"delete-songs", file.folder() + "/missing", "2"}, 2},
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
    EXPECT_EQ(file.ReadBack(), db);

    // A database with a checksum is refused (exit 2) and left as it was.
    QByteArray hashed = db;
    hashed[0x30] = 1;
    TempDb checksummed(hashed);
    const auto result = RunTrackLarkDb({"delete-songs", checksummed.path(), "2"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(checksummed.ReadBack(), hashed);
}

}  // namespace

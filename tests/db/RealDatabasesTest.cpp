#include "db/CatalogueReaders.h"
#include "db/DbCheck.h"
#include "db/PlaylistSummaries.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace tldb;

namespace {

// Databases written by iTunes, gtkpod and another tool; kept outside the
// project and named by TRACKLARK_REAL_FIXTURES.
QString RealFixture(const char* name) {
    const QByteArray folder = qgetenv("TRACKLARK_REAL_FIXTURES");
    if (folder.isEmpty()) return {};
    const QString path = QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name));
    return QFileInfo::exists(path) ? path : QString();
}

struct RealCase {
    const char* file;
    std::size_t tracks;
    int masterItems;  // items of the master playlist in the playlist section, -1: not checked
};

TEST(RealDatabases, ReadEveryTrackAndTheMasterPlaylist) {
    const RealCase cases[] = {
        {"itunes-win-order41325.itdb", 2, 2},
        {"itunes-hash58-1172tracks.itdb", 1172, 1172},
        {"gtkpod-podcasts-23tracks.itdb", 23, 23},
        {"other-tool-5375tracks.itdb", 5375, 5375},  // its master playlist has no title
    };
    int found = 0;
    for (const RealCase& c : cases) {
        const QString path = RealFixture(c.file);
        if (path.isEmpty()) continue;
        ++found;
        // An untitled master is listed as the window names it on a folder device.
        const DbResult<PlaylistTitles> titles = ReadPlaylistTitles(path, "iPod");
        ASSERT_TRUE(titles) << c.file << ": " << titles.status().message.toStdString();
        const DbResult<TrackList> tracks = ReadTrackList(path);
        ASSERT_TRUE(tracks) << c.file << ": " << tracks.status().message.toStdString();
        EXPECT_EQ(tracks->songs.size(), c.tracks) << c.file;
        EXPECT_EQ(tracks->songIds.size(), qsizetype(c.tracks)) << c.file;
        for (const TSongInfo& song : tracks->songs) {
            EXPECT_FALSE(song.Location().isEmpty())
                << c.file << " track " << song.TrackIdText().toStdString();
        }
        if (c.masterItems < 0) continue;
        ASSERT_FALSE(titles->all.isEmpty()) << c.file;
        EXPECT_EQ(titles->master, titles->all.first()) << c.file;
        const DbResult<PlaylistItems> items = ReadPlaylistItems(path, titles->all.first(), "iPod");
        ASSERT_TRUE(items) << c.file << ": " << items.status().message.toStdString();
        ASSERT_TRUE(items->found) << c.file;
        EXPECT_EQ(items->trackIds.size(), c.masterItems) << c.file;
        // Every item of the master playlist names a track of the catalogue.
        const QSet<QString> known(tracks->songIds.begin(), tracks->songIds.end());
        for (const QString& id : items->trackIds)
            EXPECT_TRUE(known.contains(id)) << c.file << " item " << id.toStdString();
        EXPECT_FALSE(items->ordinary) << c.file;  // the master playlist

        const DbResult<std::vector<PlaylistSummary>> read = ReadPlaylistSummaries(path);
        ASSERT_TRUE(read) << c.file;
        const std::vector<PlaylistSummary>& summaries = read.value();
        EXPECT_TRUE(std::any_of(summaries.begin(), summaries.end(), [](const PlaylistSummary& s) {
            return s.masterFlag == 1;
        })) << c.file;
    }
    if (found == 0) GTEST_SKIP() << "TRACKLARK_REAL_FIXTURES names no real databases";
}

TEST(RealDatabases, TheDamagedShuffleDatabaseIsRefusedOrReadWithoutACrash) {
    const QString path = RealFixture("shuffle-sectioncount-short.itdb");
    if (path.isEmpty()) GTEST_SKIP() << "TRACKLARK_REAL_FIXTURES names no shuffle database";
    const DbResult<PlaylistTitles> titles = ReadPlaylistTitles(path);
    const DbResult<TrackList> tracks = ReadTrackList(path);
    // Its header counts three sections: the album list, the tracks and the podcasts.
    ASSERT_TRUE(titles);
    ASSERT_TRUE(tracks);
    EXPECT_EQ(tracks->songs.size(), 123u);
    EXPECT_TRUE(titles->all.isEmpty());
    std::vector<DbProblem> problems;
    ASSERT_TRUE(CheckDatabaseFile(path, problems));
    EXPECT_FALSE(problems.empty());  // the uncounted fourth section
}

TEST(RealDatabases, TheCheckFindsNoDamageInTheSoundOnes) {
    int found = 0;
    for (const char* file : {"itunes-win-order41325.itdb", "itunes-hash58-1172tracks.itdb",
                             "gtkpod-podcasts-23tracks.itdb", "other-tool-5375tracks.itdb"}) {
        const QString path = RealFixture(file);
        if (path.isEmpty()) continue;
        ++found;
        std::vector<DbProblem> problems;
        ASSERT_TRUE(CheckDatabaseFile(path, problems)) << file;
        for (const DbProblem& p : problems)
            ADD_FAILURE() << file << " at " << p.offset << ": " << p.message.toStdString();
    }
    if (found == 0) GTEST_SKIP() << "TRACKLARK_REAL_FIXTURES names no real databases";
}

}  // namespace

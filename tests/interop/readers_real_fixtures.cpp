// The real databases of other programs (outside the project, from
// TRACKLARK_REAL_FIXTURES): our readers against libgpod's parse.
#include "tests/interop/support/GpodReader.h"

#include "db/CatalogueReaders.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

using namespace gpodtest;

namespace {

QString FixturesFolder() {
    return qEnvironmentVariable("TRACKLARK_REAL_FIXTURES");
}

QString FixturePath(const char* name) {
    return QDir(FixturesFolder()).filePath(QString::fromLatin1(name));
}

// libgpod reads an empty text chunk and a missing one alike (NULL); our
// reader keeps the empty text, and its default only for a missing one.
bool SameText(const QString& ours, const QString& gpodText, bool unknownDefault) {
    if (!gpodText.isEmpty()) return ours == gpodText;
    return ours.isEmpty() || (unknownDefault && ours == QStringLiteral("Unknow"));
}

struct Fixture {
    const char* name;
    // Playlists libgpod lists that our readers rightly do not, and why.
    QStringList gpodOnlyPlaylists;
};

class RealFixtures : public ::testing::TestWithParam<Fixture> {
protected:
    void SetUp() override {
        file_ = FixturePath(GetParam().name);
        if (FixturesFolder().isEmpty() || !QFileInfo::exists(file_)) {
            GTEST_SKIP() << "real fixture not available: " << file_.toStdString();
        }
    }
    QString file_;
};

TEST_P(RealFixtures, TracksMatchLibgpod) {
    const tldb::DbResult<tldb::TrackList> read = tldb::ReadTrackList(file_);
    ASSERT_TRUE(read) << read.status().message.toStdString();
    const std::vector<tldb::TSongInfo>& songs = read->songs;
    GpodDatabase parsed;
    const QString error = ParseWithGpod(file_, parsed);
    if (!error.isEmpty()) GTEST_SKIP() << "libgpod cannot parse it: " << error.toStdString();
    ASSERT_EQ(songs.size(), parsed.tracks.size());
    ASSERT_FALSE(songs.empty());
    for (std::size_t i = 0; i < songs.size(); ++i) {
        const GpodTrack& theirs = parsed.tracks[i];
        const tldb::TSongInfo& ours = songs[i];
        SCOPED_TRACE(i);
        ASSERT_EQ(ours.TrackIdText(), QString::number(theirs.id));
        EXPECT_TRUE(SameText(ours.Title(), theirs.title, true)) << ours.Title().toStdString();
        EXPECT_TRUE(SameText(ours.Album(), theirs.album, true)) << ours.Album().toStdString();
        EXPECT_TRUE(SameText(ours.Artist(), theirs.artist, true)) << ours.Artist().toStdString();
        EXPECT_TRUE(SameText(ours.Genre(), theirs.genre, true)) << ours.Genre().toStdString();
        EXPECT_TRUE(SameText(ours.Comment(), theirs.comment, true)) << ours.Comment().toStdString();
        EXPECT_TRUE(SameText(ours.Composer(), theirs.composer, true))
            << ours.Composer().toStdString();
        EXPECT_TRUE(SameText(ours.FileType(), theirs.fileType, false))
            << ours.FileType().toStdString();
        EXPECT_TRUE(SameText(ours.Location(), theirs.location, false))
            << ours.Location().toStdString();
        EXPECT_EQ(quint32(ours.FileSize), theirs.size);
        EXPECT_EQ(ours.Rating, theirs.rating);
    }
}

TEST_P(RealFixtures, PlaylistsMatchLibgpod) {
    const tldb::DbResult<tldb::PlaylistTitles> titles = tldb::ReadPlaylistTitles(file_);
    ASSERT_TRUE(titles) << titles.status().message.toStdString();
    const QStringList& names = titles->all;
    GpodDatabase parsed;
    const QString error = ParseWithGpod(file_, parsed);
    if (!error.isEmpty()) GTEST_SKIP() << "libgpod cannot parse it: " << error.toStdString();
    QStringList gpodNames;
    for (const GpodPlaylist& playlist : parsed.playlists) {
        if (!playlist.smart && !GetParam().gpodOnlyPlaylists.contains(playlist.title)) {
            gpodNames.append(playlist.title);
        }
    }
    EXPECT_EQ(names, gpodNames);
    for (const GpodPlaylist& playlist : parsed.playlists) {
        if (playlist.smart || !names.contains(playlist.title)) continue;
        SCOPED_TRACE(playlist.title.toStdString());
        const tldb::DbResult<tldb::PlaylistItems> items =
            tldb::ReadPlaylistItems(file_, playlist.title);
        ASSERT_TRUE(items) << items.status().message.toStdString();
        ASSERT_TRUE(items->found);
        std::vector<quint32> ours;
        for (const QString& id : items->trackIds)
            ours.push_back(id.toUInt());
        std::vector<quint32> theirs = playlist.members;
        if (playlist.podcasts) {
            // libgpod reads the grouped podcast copy; the group order is its own.
            std::sort(ours.begin(), ours.end());
            std::sort(theirs.begin(), theirs.end());
        }
        EXPECT_EQ(ours, theirs);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Interop, RealFixtures,
    ::testing::Values(Fixture{"itunes-win-order41325.itdb", {}},
                      Fixture{"itunes-hash58-1172tracks.itdb", {}},
                      Fixture{"gtkpod-podcasts-23tracks.itdb", {}},
                      // Its master playlist has no data chunks at all:
                      // libgpod makes up a title, a playlist without one has no entry here.
                      Fixture{"other-tool-5375tracks.itdb", {QStringLiteral("Master-PL")}},
                      // The playlist section is a fourth section behind the three the
                      // header counts: libgpod finds it by its tag, we keep to the count.
                      Fixture{"shuffle-sectioncount-short.itdb", {QStringLiteral("G:")}}),
    [](const ::testing::TestParamInfo<Fixture>& param) {
        return QString::fromLatin1(param.param.name)
            .section(QLatin1Char('.'), 0, 0)
            .replace(QLatin1Char('-'), QLatin1Char('_'))
            .toStdString();
    });

}  // namespace

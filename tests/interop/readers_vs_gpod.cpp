// Databases written by libgpod's own API, read by our readers and by
// libgpod's parser: both must see the same tracks, texts and memberships.
#include "tests/interop/support/GpodReader.h"
#include "tests/interop/support/GpodWriter.h"

#include "db/ByteView.h"
#include "db/CatalogueReaders.h"
#include "db/ChunkTree.h"
#include "db/DbCheck.h"
#include "db/DbFileAccess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace gpodtest;

namespace {

// Builds a track with the usual texts, size and rating. The file type is always "MPEG audio file",
// so every track made here shares one file type name, which the end of the track test counts on.
GpodTrack MakeTrack(const QString& title, const QString& artist, const QString& album,
                    const QString& location, quint32 size, quint32 rating) {
    GpodTrack track;
    track.title = title;
    track.artist = artist;
    track.album = album;
    track.location = location;
    track.size = size;
    track.rating = rating;
    track.fileType = QStringLiteral("MPEG audio file");
    return track;
}

// ASCII, accents, CJK, texts outside the BMP (surrogate pairs in UTF-16),
// a track with only a title, and a podcast.
GpodDatabase MixedLibrary() {
    // Tracks are pushed in a fixed order, so positions 0 to 5 are what the playlists below name as
    // members.
    GpodDatabase db;
    GpodTrack plain =
        MakeTrack(QStringLiteral("Plain Song"), QStringLiteral("The Band"), QStringLiteral("First"),
                  QStringLiteral(":iPod_Control:Music:F00:AAAA.mp3"), 4000000, 60);
    plain.genre = QStringLiteral("Rock");
    plain.comment = QStringLiteral("a comment");
    plain.composer = QStringLiteral("Composer One");
    db.tracks.push_back(plain);
    db.tracks.push_back(MakeTrack(QStringLiteral("Café déjà vu"), QStringLiteral("Zoë"),
                                  QStringLiteral("Ünïcödé"),
                                  QStringLiteral(":iPod_Control:Music:F01:BBBB.mp3"), 123, 100));
    db.tracks.push_back(MakeTrack(QStringLiteral("東京の夜"), QStringLiteral("歌手"),
                                  QStringLiteral("日本語アルバム"),
                                  QStringLiteral(":iPod_Control:Music:F02:東京.m4a"), 999, 20));
    GpodTrack nonBmp = MakeTrack(QStringLiteral("𝄞 Clef 🎵"), QStringLiteral("𝐀rtist 😀"),
                                 QStringLiteral("𠀀𠀁 Album"),
                                 QStringLiteral(":iPod_Control:Music:F03:CCCC.mp3"), 77, 0);
    nonBmp.composer = QStringLiteral("🎼");
    db.tracks.push_back(nonBmp);
    // Every other text stays empty, so libgpod writes no chunk for it, and `Expected` gives our
    // reader's defaults for this track ("Unknow" for album, artist and the like; empty for file
    // type and location).
    GpodTrack bare;
    bare.title = QStringLiteral("Only a title");
    db.tracks.push_back(bare);
    GpodTrack episode =
        MakeTrack(QStringLiteral("Episode 1"), QStringLiteral("Host"), QStringLiteral("Show A"),
                  QStringLiteral(":iPod_Control:Music:F04:DDDD.mp3"), 5555, 40);
    // This is the only member of the "Podcasts" playlist below (position 5).
    episode.mediaType = 4;  // podcast
    db.tracks.push_back(episode);

    // Members here are positions in `db.tracks`; after libgpod's parse they come back as track
    // ids, as the end of the playlist test checks. The set covers a master list, a non-BMP title,
    // an empty list, a duplicated member (1, 1, 4) and a podcast list.
    db.playlists.push_back({QStringLiteral("My iPod"), true, false, false, {0, 1, 2, 3, 4, 5}});
    db.playlists.push_back({QStringLiteral("Mix 🎶"), false, false, false, {3, 0, 2}});
    db.playlists.push_back({QStringLiteral("空のプレイリスト"), false, false, false, {}});
    db.playlists.push_back({QStringLiteral("Favourites"), false, false, false, {1, 1, 4}});
    db.playlists.push_back({QStringLiteral("Podcasts"), false, true, false, {5}});
    return db;
}

// `toUInt` gives 0 for any text that is not a plain number, so a bad id from our reader shows up
// as a mismatch, not a crash.
std::vector<quint32> ToIds(const QStringList& texts) {
    std::vector<quint32> ids;
    for (const QString& text : texts)
        ids.push_back(text.toUInt());
    return ids;
}

// libgpod leaves NULL texts out of the file, so our reader keeps its defaults.
QString Expected(const QString& gpodText, bool unknownDefault) {
    // Example: for the bare track, `Expected("", true)` for its album gives "Unknow", and
    // `Expected("", false)` for its location gives an empty text.
    if (!gpodText.isEmpty()) return gpodText;
    return unknownDefault ? QStringLiteral("Unknow") : QString();
}

class ReadersVsGpod : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary folder and the file in it go away with the fixture, so each test starts
        // from a fresh write.
        ASSERT_TRUE(dir_.isValid());
        file_ = dir_.filePath(QStringLiteral("iTunesDB"));
        // Writing and then parsing with libgpod in `SetUp` means every test compares against the
        // ids and texts libgpod itself assigned, not against `MixedLibrary` directly.
        const QString error = WriteWithGpod(MixedLibrary(), file_);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const QString parseError = ParseWithGpod(file_, parsed_);
        ASSERT_TRUE(parseError.isEmpty()) << parseError.toStdString();
    }

    QTemporaryDir dir_;
    QString file_;
    GpodDatabase parsed_;
};

TEST_F(ReadersVsGpod, TracksAndTextsMatchLibgpodsParse) {
    const tldb::DbResult<tldb::TrackList> read = tldb::ReadTrackList(file_);
    ASSERT_TRUE(read) << read.status().message.toStdString();
    const std::vector<tldb::TSongInfo>& songs = read->songs;
    const QStringList& fileTypes = read->fileTypeNames;
    ASSERT_EQ(songs.size(), parsed_.tracks.size());
    // Checking both counts catches a track dropped by both libgpod and our reader at once; the
    // library has six.
    ASSERT_EQ(songs.size(), MixedLibrary().tracks.size());
    for (std::size_t i = 0; i < songs.size(); ++i) {
        const GpodTrack& theirs = parsed_.tracks[i];
        const tldb::TSongInfo& ours = songs[i];
        SCOPED_TRACE(theirs.title.toStdString());
        EXPECT_EQ(ours.TrackIdText(), QString::number(theirs.id));
        EXPECT_EQ(ours.Title(), Expected(theirs.title, true));
        EXPECT_EQ(ours.Album(), Expected(theirs.album, true));
        EXPECT_EQ(ours.Artist(), Expected(theirs.artist, true));
        EXPECT_EQ(ours.Genre(), Expected(theirs.genre, true));
        EXPECT_EQ(ours.Comment(), Expected(theirs.comment, true));
        EXPECT_EQ(ours.Composer(), Expected(theirs.composer, true));
        EXPECT_EQ(ours.FileType(), Expected(theirs.fileType, false));
        EXPECT_EQ(ours.Location(), Expected(theirs.location, false));
        // `FileSize` is cast to `quint32` so it compares with libgpod's size field.
        EXPECT_EQ(quint32(ours.FileSize), theirs.size);
        EXPECT_EQ(ours.Rating, theirs.rating);
    }
    // And libgpod kept what it was given: the comparison above is not of two blanks.
    EXPECT_EQ(songs[3].Title(), QStringLiteral("𝄞 Clef 🎵"));
    EXPECT_EQ(songs[3].Album(), QStringLiteral("𠀀𠀁 Album"));
    EXPECT_EQ(songs[2].Location(), QStringLiteral(":iPod_Control:Music:F02:東京.m4a"));
    // There is one name though there are six tracks: five share a file type, and the bare track,
    // whose file type is empty, adds none.
    EXPECT_EQ(fileTypes, QStringList{QStringLiteral("MPEG audio file")});
}

TEST_F(ReadersVsGpod, PlaylistTitlesFlagsAndMembershipsMatch) {
    const tldb::DbResult<tldb::PlaylistTitles> titles = tldb::ReadPlaylistTitles(file_);
    ASSERT_TRUE(titles) << titles.status().message.toStdString();
    const QStringList& names = titles->all;
    const QStringList& ordinary = titles->ordinary;
    QStringList gpodNames;
    for (const GpodPlaylist& playlist : parsed_.playlists)
        gpodNames.append(playlist.title);
    // Unlike the real fixtures, nothing is filtered out here. None of the five written playlists
    // is smart, so all titles must match in order.
    EXPECT_EQ(names, gpodNames);
    // The master "My iPod" is listed in `all` but not in `ordinary`, while a normal list such as
    // the mix is in both.
    EXPECT_FALSE(ordinary.contains(QStringLiteral("My iPod")));
    EXPECT_TRUE(ordinary.contains(QStringLiteral("Mix 🎶")));

    for (const GpodPlaylist& playlist : parsed_.playlists) {
        SCOPED_TRACE(playlist.title.toStdString());
        const tldb::DbResult<tldb::PlaylistItems> items =
            tldb::ReadPlaylistItems(file_, playlist.title);
        ASSERT_TRUE(items) << items.status().message.toStdString();
        // `found` must hold for every title, including the empty Japanese playlist, whose member
        // list is then empty on both sides.
        ASSERT_TRUE(items->found);
        std::vector<quint32> ours = ToIds(items->trackIds);
        std::vector<quint32> theirs = playlist.members;
        if (playlist.podcasts) {
            // libgpod reads the grouped copy (groups in hash-table order); ours is the flat one.
            std::sort(ours.begin(), ours.end());
            std::sort(theirs.begin(), theirs.end());
        }
        EXPECT_EQ(ours, theirs);
        // Each playlist's own `ordinary` flag must agree with whether its title is in the titles'
        // `ordinary` list.
        EXPECT_EQ(items->ordinary, ordinary.contains(playlist.title));
    }
    // Members arrive with libgpod's ids: the mix holds tracks 3, 0, 2 of the list.
    const GpodPlaylist& mix = parsed_.playlists.at(1);
    ASSERT_EQ(mix.members.size(), 3u);
    EXPECT_EQ(mix.members[0], parsed_.tracks.at(3).id);
}

TEST_F(ReadersVsGpod, LibgpodsFileHasItsUsualSectionsAndPassesTheCheck) {
    const QByteArray bytes = tldb::ReadDbFile(file_);
    std::vector<quint32> types;
    // Only the section types are collected, in file order, so the expectation below fixes both
    // which sections exist and their sequence.
    for (const tldb::SectionRef& section : tldb::ListSections(tldb::ByteView(bytes))) {
        types.push_back(section.type);
    }
    // Tracks, podcasts (grouped), playlists, albums, artists, then the
    // sections libgpod 0.8.3 writes empty.
    EXPECT_EQ(types, (std::vector<quint32>{1, 3, 2, 4, 8, 6, 10, 5}));
    std::vector<tldb::DbProblem> problems;
    // The call must succeed, and each problem it reports becomes its own failure with its byte
    // offset. A file libgpod wrote must produce none.
    ASSERT_TRUE(tldb::CheckDatabaseFile(file_, problems));
    for (const tldb::DbProblem& problem : problems) {
        ADD_FAILURE() << problem.offset << ": " << problem.message.toStdString();
    }
}

}  // namespace

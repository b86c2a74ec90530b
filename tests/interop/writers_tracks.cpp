// Databases written by libgpod go through our song deletion and track
// addition; libgpod's parser must then read exactly the change, our check
// must find nothing, and the sections no track writer touches (album lists,
// smart playlists, ...) must stay byte for byte.
#include "tests/interop/support/GpodReader.h"
#include "tests/interop/support/GpodWriter.h"
#include "tests/support/NewSongs.h"
#include "tests/support/UntouchedSections.h"

#include "db/ByteView.h"
#include "db/ChunkTree.h"
#include "db/DbCheck.h"
#include "db/DbFileAccess.h"
#include "edit/AddTracks.h"
#include "edit/DeleteSongs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace gpodtest;

namespace {

// Like the playlist tests' Song but with an explicit album and no rating. Songs can then share an
// album ("Abbey Road") or not.
GpodTrack Song(const QString& title, const QString& artist, const QString& album,
               const QString& file) {
    GpodTrack track;
    track.title = title;
    track.artist = artist;
    track.album = album;
    track.genre = QStringLiteral("Rock");
    track.fileType = QStringLiteral("MPEG audio file");
    track.location = QStringLiteral(":iPod_Control:Music:F00:") + file;
    track.size = 1000;
    return track;
}

// Four songs, two playlists and a podcast episode (grouped in section 3).
GpodDatabase Library() {
    // Mix holds three tracks here, so deleting one from the Mix view still leaves two to compare.
    GpodDatabase db;
    db.tracks.push_back(Song("Beta", "The Beatles", "Abbey Road", "AAAA.mp3"));
    db.tracks.push_back(Song("apple", "Adele", "25", "BBBB.mp3"));
    db.tracks.push_back(Song(QString::fromUtf8("東京"), "Beatles", "Abbey Road", "CCCC.mp3"));
    db.tracks.push_back(Song("Delta", "Dido", "Life", "DDDD.mp3"));
    GpodTrack episode = Song("Episode 1", "Host", "Show A", "EEEE.mp3");
    episode.mediaType = 4;
    db.tracks.push_back(episode);
    db.playlists.push_back({"iPod", true, false, false, {0, 1, 2, 3, 4}});
    db.playlists.push_back({"Mix", false, false, false, {2, 0, 1}});
    db.playlists.push_back({"Other", false, false, false, {1, 3}});
    db.playlists.push_back({"Podcasts", false, true, false, {4}});
    return db;
}

const GpodPlaylist* Find(const GpodDatabase& db, const QString& title) {
    for (const GpodPlaylist& playlist : db.playlists) {
        if (playlist.title == title) return &playlist;
    }
    return nullptr;
}

// Titles in track list order, so comparisons check order as well as content.
std::vector<QString> Titles(const GpodDatabase& db) {
    std::vector<QString> titles;
    for (const GpodTrack& track : db.tracks)
        titles.push_back(track.title);
    return titles;
}

// Each test starts from a fresh libgpod-written file. before_ holds libgpod's parse of it and
// original_ its bytes.
class WritersTracksVsGpod : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        file_ = dir_.filePath(QStringLiteral("iTunesDB"));
        const QString error = WriteWithGpod(Library(), file_);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_TRUE(ParseWithGpod(file_, before_).isEmpty());
        original_ = tldb::ReadDbFile(file_);
        // Requiring some untouched sections keeps the byte comparison in ParsedAfterEdit from
        // passing on two empty results.
        ASSERT_FALSE(dbtest::UntouchedSections(original_).empty());
    }

    // Parses the edited file with libgpod and checks what must hold after any edit.
    GpodDatabase ParsedAfterEdit() {
        // Uses EXPECT and ADD_FAILURE rather than ASSERT, so every parse error, every
        // CheckDatabase problem (with its offset) and a section mismatch are all reported.
        GpodDatabase parsed;
        const QString error = ParseWithGpod(file_, parsed);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        const QByteArray bytes = tldb::ReadDbFile(file_);
        for (const tldb::DbProblem& problem : tldb::CheckDatabase(tldb::ByteView(bytes))) {
            ADD_FAILURE() << problem.offset << ": " << problem.message.toStdString();
        }
        EXPECT_EQ(dbtest::UntouchedSections(bytes), dbtest::UntouchedSections(original_));
        return parsed;
    }

    // Looks up the id libgpod gave a title before the edit. Returns 0 when no track has that
    // title; Library()'s titles are distinct.
    quint32 IdOf(const QString& title) const {
        for (const GpodTrack& track : before_.tracks) {
            if (track.title == title) return track.id;
        }
        return 0;
    }

    QTemporaryDir dir_;
    QString file_;
    GpodDatabase before_;
    QByteArray original_;
};

// Deleting apple and the episode from the whole database turns the master {Beta, apple, 東京, Delta,
// Episode 1} into {Beta, 東京, Delta}. Mix {東京, Beta, apple} becomes {東京, Beta}, Other {apple,
// Delta} becomes {Delta}, and Podcasts ends empty.
TEST_F(WritersTracksVsGpod, DeletedSongsLeaveEveryPlaylistAndTheTrackList) {
    const quint32 apple = IdOf("apple");
    const quint32 episode = IdOf("Episode 1");
    // The empty view argument makes the songs leave the track list and all playlists, as the
    // checks below require.
    ASSERT_TRUE(
        tledit::DeleteSelectedSongs(file_, {QString::number(apple), QString::number(episode)}, {}));
    const GpodDatabase after = ParsedAfterEdit();
    EXPECT_EQ(Titles(after), (std::vector<QString>{"Beta", QString::fromUtf8("東京"), "Delta"}));
    const std::vector<quint32> beta = {IdOf("Beta")}, tokyo = {IdOf(QString::fromUtf8("東京"))},
                               delta = {IdOf("Delta")};
    EXPECT_EQ(Find(after, "iPod")->members, (std::vector<quint32>{beta[0], tokyo[0], delta[0]}));
    EXPECT_EQ(Find(after, "Mix")->members, (std::vector<quint32>{tokyo[0], beta[0]}));
    EXPECT_EQ(Find(after, "Other")->members, delta);
    EXPECT_TRUE(Find(after, "Podcasts")->members.empty());
}

TEST_F(WritersTracksVsGpod, PlaylistViewDeletionTouchesOnlyThatPlaylist) {
    // The view {true, "Mix"} limits the deletion to Mix. Beta stays in the track list, the master
    // and Other.
    ASSERT_TRUE(tledit::DeleteSelectedSongs(file_, {QString::number(IdOf("Beta"))}, {true, "Mix"}));
    const GpodDatabase after = ParsedAfterEdit();
    EXPECT_EQ(Titles(after), Titles(before_));
    EXPECT_EQ(Find(after, "Mix")->members,
              (std::vector<quint32>{IdOf(QString::fromUtf8("東京")), IdOf("apple")}));
    EXPECT_EQ(Find(after, "iPod")->members, Find(before_, "iPod")->members);
    EXPECT_EQ(Find(after, "Other")->members, Find(before_, "Other")->members);
}

TEST_F(WritersTracksVsGpod, AddedTracksAppearWithTheirTextsAndItems) {
    const tledit::NewTrackFacts song = dbtest::NewSong("Zulu")
                                           .Artist("Zed")
                                           .Album("Last")
                                           .Genre("Pop")
                                           .Composer("Someone")
                                           .Comment("new")
                                           .Location(":iPod_Control:Music:F09:ZZZZ.mp3")
                                           .FileSize(4321)
                                           .Duration(123000)
                                           .TrackNumber(3)
                                           .Year(2001)
                                           .Audio(128, 44100);
    const tledit::NewTrackFacts wav =
        dbtest::NewSong::Wav("Raw").Location(":iPod_Control:Music:F09:WWWW.wav");
    std::vector<quint32> ids;
    // Adds both tracks to the database and to Other. `ids` receives their new ids in the order
    // given.
    ASSERT_TRUE(tledit::AddTracksToDatabase(file_, {song, wav}, "Other", &ids));
    ASSERT_EQ(ids.size(), 2u);

    const GpodDatabase after = ParsedAfterEdit();
    ASSERT_EQ(after.tracks.size(), before_.tracks.size() + 2);
    // New tracks are appended to the track list, so the first added is second from the end.
    const GpodTrack& zulu = after.tracks[after.tracks.size() - 2];
    EXPECT_EQ(zulu.id, ids[0]);
    EXPECT_EQ(zulu.title, "Zulu");
    EXPECT_EQ(zulu.artist, "Zed");
    EXPECT_EQ(zulu.album, "Last");
    EXPECT_EQ(zulu.genre, "Pop");
    EXPECT_EQ(zulu.composer, "Someone");
    EXPECT_EQ(zulu.comment, "new");
    EXPECT_EQ(zulu.location, ":iPod_Control:Music:F09:ZZZZ.mp3");
    EXPECT_EQ(zulu.size, 4321u);
    EXPECT_EQ(zulu.lengthMs, 123000);
    EXPECT_EQ(zulu.trackNumber, 3);
    EXPECT_EQ(zulu.year, 2001);
    EXPECT_EQ(zulu.bitRate, 128);
    EXPECT_EQ(zulu.sampleRate, 44100u);
    EXPECT_EQ(after.tracks.back().title, "Raw");
    // The Wav builder supplies the file type, which libgpod must read back as "WAV audio file".
    EXPECT_EQ(after.tracks.back().fileType, "WAV audio file");

    // New ids are appended in add order to the master and to the target playlist. Mix and Podcasts
    // stay unchanged.
    std::vector<quint32> master = Find(before_, "iPod")->members;
    master.insert(master.end(), ids.begin(), ids.end());
    EXPECT_EQ(Find(after, "iPod")->members, master);
    std::vector<quint32> other = Find(before_, "Other")->members;
    other.insert(other.end(), ids.begin(), ids.end());
    EXPECT_EQ(Find(after, "Other")->members, other);
    EXPECT_EQ(Find(after, "Mix")->members, Find(before_, "Mix")->members);
    EXPECT_EQ(Find(after, "Podcasts")->members, Find(before_, "Podcasts")->members);
    // The new ids stay clear of libgpod's podcast group and item ids (offset 20
    // of the items in section 3), which number on from the highest track id.
    quint32 largestGroupId = 0;
    // Scans the bytes from before the edit, so the largest item reference is libgpod's own, not
    // one written by AddTracksToDatabase.
    const tldb::ByteView view(original_);
    for (const tldb::SectionRef& section : tldb::ListSections(view)) {
        if (section.type != 3) continue;
        for (const tldb::PlaylistRef& playlist : tldb::ListPlaylists(view, section)) {
            for (const tldb::ItemChunkRef& item : tldb::ListItems(view, playlist)) {
                largestGroupId = std::max(largestGroupId, item.itemRef);
            }
        }
    }
    // A zero maximum would mean no section 3 items were found, which would make the next
    // comparison meaningless.
    EXPECT_GT(largestGroupId, 0u);
    EXPECT_GT(ids[0], largestGroupId);
}

}  // namespace

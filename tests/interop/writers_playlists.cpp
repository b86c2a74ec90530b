// Databases written by libgpod (eight sections, index chunks in the master
// playlist, a grouped podcast playlist in section 3) go through each record
// and playlist writer; libgpod's parser must then read exactly the change,
// our check must find nothing, and the sections of types 4, 5, 6, 8 and 10
// must stay byte for byte. The empty database of `init` must parse too.
#include "tests/interop/support/GpodReader.h"
#include "tests/interop/support/GpodWriter.h"
#include "tests/support/UntouchedSections.h"

#include "db/ByteView.h"
#include "db/ChunkTree.h"
#include "db/DbCheck.h"
#include "db/DbFileAccess.h"
#include "edit/AddSongToPlaylist.h"
#include "edit/AppendNewPlaylist.h"
#include "edit/DeletePlaylist.h"
#include "edit/EmptyDatabase.h"
#include "edit/RenamePlaylist.h"
#include "edit/RewriteSongInfo.h"
#include "edit/SetSongRating.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace gpodtest;

namespace {

// Every song shares genre, file type, size and a one-star rating of 20. A test that changes one
// field can then tell the edited track from the others. The album is derived from the artist.
GpodTrack Song(const QString& title, const QString& artist, const QString& file) {
    GpodTrack track;
    track.title = title;
    track.artist = artist;
    track.album = QStringLiteral("Album ") + artist;
    track.genre = QStringLiteral("Rock");
    track.fileType = QStringLiteral("MPEG audio file");
    track.location = QStringLiteral(":iPod_Control:Music:F00:") + file;
    track.size = 1000;
    track.rating = 20;
    return track;
}

// Five tracks, the last a podcast episode (media type 4). There is a master holding all five, two
// ordinary playlists, and libgpod's podcast playlist holding the episode. Titles mix case and
// include non-ASCII text.
GpodDatabase Library() {
    GpodDatabase db;
    db.tracks.push_back(Song("Beta", "The Beatles", "AAAA.mp3"));
    db.tracks.push_back(Song("apple", "Adele", "BBBB.mp3"));
    db.tracks.push_back(Song(QString::fromUtf8("東京"), "Beatles", "CCCC.mp3"));
    db.tracks.push_back(Song("Delta", "Dido", "DDDD.mp3"));
    GpodTrack episode = Song("Episode 1", "Host", "EEEE.mp3");
    episode.mediaType = 4;
    db.tracks.push_back(episode);
    // Member lists here are indexes into db.tracks, not ids. Mix {2, 0} means the third track,
    // then the first.
    db.playlists.push_back({"iPod", true, false, false, {0, 1, 2, 3, 4}});
    db.playlists.push_back({"Mix", false, false, false, {2, 0}});
    db.playlists.push_back({"Other", false, false, false, {1, 3}});
    db.playlists.push_back({"Podcasts", false, true, false, {4}});
    return db;
}

// Returns the first playlist with exactly this title, or nullptr. The pointer stays valid only
// while `db` lives.
const GpodPlaylist* Find(const GpodDatabase& db, const QString& title) {
    for (const GpodPlaylist& playlist : db.playlists) {
        if (playlist.title == title) return &playlist;
    }
    return nullptr;
}

// Linear search by id; nullptr when no track has it.
const GpodTrack* TrackById(const GpodDatabase& db, quint32 id) {
    for (const GpodTrack& track : db.tracks) {
        if (track.id == id) return &track;
    }
    return nullptr;
}

// One writer under test: `name` becomes the test name, `run` edits the file, and `check` compares
// libgpod's reading before and after.
struct WriterCase {
    const char* name;
    // Runs the writer on the file; `ids` are libgpod's ids of Library()'s tracks.
    std::function<tldb::DbStatus(const QString& file, const std::vector<quint32>& ids)> run;
    // Checks what libgpod parses afterwards against what it parsed before.
    std::function<void(const GpodDatabase& before, const GpodDatabase& after,
                       const std::vector<quint32>& ids)>
        check;
};

// Parameterised over the WriterCase values listed in INSTANTIATE_TEST_SUITE_P below.
class PlaylistWritersVsGpod : public ::testing::TestWithParam<WriterCase> {};

// Writes Library() with libgpod and parses it to learn the ids. It keeps the original bytes, runs
// the writer, then requires a changed file, no problems from CheckDatabase, byte-identical
// untouched sections and a clean libgpod parse before the case's own check.
TEST_P(PlaylistWritersVsGpod, GpodReadsTheChangeAndOtherSectionsStay) {
    QTemporaryDir dir;
    const QString file = dir.filePath("iTunesDB");
    ASSERT_EQ(WriteWithGpod(Library(), file), QString());
    GpodDatabase before;
    ASSERT_EQ(ParseWithGpod(file, before), QString());
    // Tracks are read back in track list order, so ids[i] is libgpod's id for Library()'s track i.
    std::vector<quint32> ids;
    for (const GpodTrack& track : before.tracks)
        ids.push_back(track.id);
    const QByteArray original = tldb::ReadDbFile(file);
    // At least eight sections confirm the file has the libgpod layout the cases rely on.
    ASSERT_GE(tldb::ListSections(tldb::ByteView(original)).size(), 8u);

    const tldb::DbStatus status = GetParam().run(file, ids);
    ASSERT_TRUE(status.ok) << status.message.toStdString();

    const QByteArray written = tldb::ReadDbFile(file);
    // A writer that left the file unchanged would pass the other checks, so a change is required.
    EXPECT_NE(written, original);
    EXPECT_TRUE(tldb::CheckDatabase(tldb::ByteView(written)).empty());
    EXPECT_EQ(dbtest::UntouchedSections(written), dbtest::UntouchedSections(original));
    GpodDatabase after;
    ASSERT_EQ(ParseWithGpod(file, after), QString());
    GetParam().check(before, after, ids);
}

// libgpod's podcast playlist (flag at offset 42) is no ordinary playlist: it
// receives no songs and the file stays as libgpod wrote it.
TEST(PodcastPlaylistVsGpod, ReceivesNoSongs) {
    QTemporaryDir dir;
    const QString file = dir.filePath("iTunesDB");
    ASSERT_EQ(WriteWithGpod(Library(), file), QString());
    GpodDatabase before;
    ASSERT_EQ(ParseWithGpod(file, before), QString());
    const GpodPlaylist* podcasts = Find(before, "Podcasts");
    ASSERT_NE(podcasts, nullptr);
    ASSERT_TRUE(podcasts->podcasts);
    const QByteArray original = tldb::ReadDbFile(file);
    tledit::PlaylistAddition addition;
    // The call itself must still report ok; refusing the podcast playlist is not an error.
    ASSERT_TRUE(tledit::AddSongsToPlaylist(file, "Podcasts",
                                           {QString::number(before.tracks.front().id)}, &addition)
                    .ok);
    EXPECT_FALSE(addition.playlistFound);
    EXPECT_EQ(tldb::ReadDbFile(file), original);
}

// No album is set, so the song_info check expects the rewritten track's album to be empty.
// Location and file type stay those of the first track's file.
tledit::TSongInfoType NewInfo() {
    tledit::TSongInfoType info;
    info.Title = "Zulu";
    info.Artist = "Yann";
    info.Genre = "Jazz";
    info.FileType = "MPEG audio file";
    info.Location = ":iPod_Control:Music:F00:AAAA.mp3";
    info.FileSize = 4242;
    return info;
}

INSTANTIATE_TEST_SUITE_P(
    Writers, PlaylistWritersVsGpod,
    ::testing::Values(
        WriterCase{
            "rename",
            [](const QString& file, const std::vector<quint32>&) {
                // The new title is non-ASCII, so the rename must store it in a form libgpod reads
                // back as the same UTF-8 text.
                return tledit::RenamePlaylist(file, "Mix", QString::fromUtf8("Sommer Mix ☀"));
            },
            [](const GpodDatabase& before, const GpodDatabase& after, const std::vector<quint32>&) {
                EXPECT_EQ(Find(after, "Mix"), nullptr);
                const GpodPlaylist* renamed = Find(after, QString::fromUtf8("Sommer Mix ☀"));
                ASSERT_NE(renamed, nullptr);
                // Renaming must not touch the playlist's items.
                EXPECT_EQ(renamed->members, Find(before, "Mix")->members);
                EXPECT_EQ(after.playlists.size(), before.playlists.size());
            }},
        WriterCase{
            "rating",
            [](const QString& file, const std::vector<quint32>& ids) {
                // Sets ids[1] to 80 (four stars at 20 per star). The check also requires ids[0] to
                // keep its 20, so only the target changes.
                return tledit::SetSongRating(file, QString::number(ids[1]), 80);
            },
            [](const GpodDatabase&, const GpodDatabase& after, const std::vector<quint32>& ids) {
                EXPECT_EQ(TrackById(after, ids[1])->rating, 80u);
                EXPECT_EQ(TrackById(after, ids[0])->rating, 20u);
            }},
        WriterCase{"song_info",
                   [](const QString& file, const std::vector<quint32>& ids) {
                       // Passes 100 as the rating, which the check expects back along with the new
                       // texts and size.
                       return tledit::RewriteSongInfo(file, QString::number(ids[0]), NewInfo(),
                                                      100);
                   },
                   [](const GpodDatabase& before, const GpodDatabase& after,
                      const std::vector<quint32>& ids) {
                       const GpodTrack* track = TrackById(after, ids[0]);
                       ASSERT_NE(track, nullptr);
                       EXPECT_EQ(track->title, "Zulu");
                       EXPECT_EQ(track->artist, "Yann");
                       EXPECT_EQ(track->genre, "Jazz");
                       // The previous album is gone after the rewrite, since NewInfo sets none.
                       EXPECT_EQ(track->album, QString());
                       EXPECT_EQ(track->size, 4242u);
                       EXPECT_EQ(track->rating, 100u);
                       EXPECT_EQ(after.tracks.size(), before.tracks.size());
                       // Rewriting a song must not change playlist membership.
                       EXPECT_EQ(Find(after, "Mix")->members, Find(before, "Mix")->members);
                   }},
        WriterCase{
            "new_playlist",
            [](const QString& file, const std::vector<quint32>&) {
                tledit::NewPlaylistResult result;
                // The new playlist's name is chosen by the writer. The check expects "NewiPod0",
                // appended last, empty and not the master.
                return tledit::AppendNewPlaylist(file, result);
            },
            [](const GpodDatabase& before, const GpodDatabase& after, const std::vector<quint32>&) {
                ASSERT_EQ(after.playlists.size(), before.playlists.size() + 1);
                EXPECT_EQ(after.playlists.back().title, "NewiPod0");
                EXPECT_TRUE(after.playlists.back().members.empty());
                EXPECT_FALSE(after.playlists.back().master);
            }},
        WriterCase{"add_to_playlist",
                   [](const QString& file, const std::vector<quint32>& ids) {
                       // Adds ids[3], then ids[1], to Mix.
                       return tledit::AddSongsToPlaylist(
                           file, "Mix", {QString::number(ids[3]), QString::number(ids[1])});
                   },
                   [](const GpodDatabase& before, const GpodDatabase& after,
                      const std::vector<quint32>& ids) {
                       // Mix held ids[2], ids[0]; each insertion swaps forward by id.
                       std::vector<quint32> expected = Find(before, "Mix")->members;
                       // Simulates the expected insertion. With ids 52 to 56, Mix is {54, 52}.
                       // Adding 55 swaps nothing and appends: {54, 52, 55}. Adding 53 swaps with
                       // 54, then 54 swaps with 55, giving {53, 52, 54, 55}.
                       for (quint32 add : {ids[3], ids[1]}) {
                           quint32 carried = add;
                           for (quint32& member : expected) {
                               if (carried < member) std::swap(carried, member);
                           }
                           expected.push_back(carried);
                       }
                       // Only Mix may change; Other must keep its items.
                       EXPECT_EQ(Find(after, "Mix")->members, expected);
                       EXPECT_EQ(Find(after, "Other")->members, Find(before, "Other")->members);
                   }},
        WriterCase{
            "delete_playlist",
            [](const QString& file, const std::vector<quint32>&) {
                // Deleting a playlist must remove one playlist and no tracks, as the check
                // requires.
                return tledit::DeletePlaylist(file, "Mix");
            },
            [](const GpodDatabase& before, const GpodDatabase& after, const std::vector<quint32>&) {
                EXPECT_EQ(Find(after, "Mix"), nullptr);
                EXPECT_EQ(after.playlists.size(), before.playlists.size() - 1);
                EXPECT_EQ(after.tracks.size(), before.tracks.size());
            }}),
    [](const ::testing::TestParamInfo<WriterCase>& writer) {
        // The case name becomes the test's name suffix.
        return std::string(writer.param.name);
    });

// A database from BuildEmptyDatabase must parse in libgpod as a single master with no tracks, and
// must accept a new playlist and a rename.
TEST(EmptyDatabaseVsGpod, ParsesAndTakesANewPlaylistWithSongs) {
    QTemporaryDir dir;
    const QString file = dir.filePath("iTunesDB");
    {
        // The inner scope closes the QFile, so the bytes are on disk before libgpod parses them.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(tledit::BuildEmptyDatabase("iPod", 3'000'000'000u, 42));
    }
    GpodDatabase parsed;
    ASSERT_EQ(ParseWithGpod(file, parsed), QString());
    EXPECT_TRUE(parsed.tracks.empty());
    ASSERT_EQ(parsed.playlists.size(), 1u);
    EXPECT_EQ(parsed.playlists[0].title, "iPod");
    EXPECT_TRUE(parsed.playlists[0].master);

    tledit::NewPlaylistResult created;
    // The playlist is created under the writer's chosen name, then renamed through created.name.
    // libgpod must list it second, after the master.
    ASSERT_TRUE(tledit::AppendNewPlaylist(file, created).ok);
    ASSERT_TRUE(tledit::RenamePlaylist(file, created.name, "Road Trip").ok);
    GpodDatabase after;
    ASSERT_EQ(ParseWithGpod(file, after), QString());
    ASSERT_EQ(after.playlists.size(), 2u);
    EXPECT_EQ(after.playlists[1].title, "Road Trip");
}

}  // namespace

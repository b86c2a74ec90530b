// The song information rewrite keeps what other programs stored beside a
// song's texts (album artist, grouping, sort forms, non-text chunks) and drops
// only the sort form of a text that changes; libgpod, the independent reader,
// must see exactly that, on a database it wrote and on a real gtkpod one.
#include "tests/interop/support/GpodReader.h"
#include "tests/interop/support/GpodWriter.h"

#include "db/DbCheck.h"
#include "edit/CurrentSongInfo.h"
#include "edit/RewriteSongInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace gpodtest;

namespace {

// Every text of a track libgpod gives, by name, for comparisons that say
// which field differs.
std::vector<std::pair<const char*, QString>> Texts(const GpodTrack& t) {
    // Both calls in `ExpectTracksAsBefore` get the same fixed order, so entries are compared by
    // index and the name in `first` says which field differs.
    return {{"title", t.title},
            {"album", t.album},
            {"artist", t.artist},
            {"genre", t.genre},
            {"comment", t.comment},
            {"composer", t.composer},
            {"fileType", t.fileType},
            {"location", t.location},
            {"albumArtist", t.albumArtist},
            {"grouping", t.grouping},
            {"sortTitle", t.sortTitle},
            {"sortArtist", t.sortArtist},
            {"sortAlbum", t.sortAlbum},
            {"sortComposer", t.sortComposer}};
}

// What a field of the changed track must read after the rewrite.
using Expectation = std::function<void(GpodTrack&)>;

// Tracks are compared by index, so the rewrite must keep track order. For the changed id, `change`
// edits a copy of the before track. Every other track must stay identical in all texts and in
// size, rating, track number and year, and every playlist must keep its members.
void ExpectTracksAsBefore(const GpodDatabase& before, const GpodDatabase& after, quint32 changedId,
                          const Expectation& change) {
    ASSERT_EQ(before.tracks.size(), after.tracks.size());
    for (std::size_t i = 0; i < before.tracks.size(); ++i) {
        GpodTrack expected = before.tracks[i];
        // Example: in "new title loses the sort title only", the copy gets title "x" and an empty
        // sort title, and every other field must read as before.
        if (expected.id == changedId) change(expected);
        const GpodTrack& got = after.tracks[i];
        SCOPED_TRACE("track " + std::to_string(got.id));
        EXPECT_EQ(got.id, expected.id);
        const auto wantTexts = Texts(expected);
        const auto gotTexts = Texts(got);
        for (std::size_t t = 0; t < wantTexts.size(); ++t) {
            // Comparing as `std::string` prints both texts readably on failure.
            EXPECT_EQ(gotTexts[t].second.toStdString(), wantTexts[t].second.toStdString())
                << wantTexts[t].first;
        }
        EXPECT_EQ(got.size, expected.size);
        EXPECT_EQ(got.rating, expected.rating);
        EXPECT_EQ(got.trackNumber, expected.trackNumber);
        EXPECT_EQ(got.year, expected.year);
    }
    ASSERT_EQ(before.playlists.size(), after.playlists.size());
    for (std::size_t p = 0; p < before.playlists.size(); ++p)
        EXPECT_EQ(after.playlists[p].members, before.playlists[p].members);
}

// `change` fills the requested edits and `expect` applies the same edit, plus any dropped sort
// form, to the expected libgpod track.
struct ChangeCase {
    const char* name;
    std::function<void(tledit::SongInfoChanges&)> change;
    Expectation expect;
};

std::vector<ChangeCase> ChangeCases() {
    const QString x = QStringLiteral("x");
    return {
        {"comment only", [x](auto& c) { c.comment = x; }, [x](GpodTrack& t) { t.comment = x; }},
        {"rating only", [](auto& c) { c.rating = 80; }, [](GpodTrack& t) { t.rating = 80; }},
        {"new title loses the sort title only", [x](auto& c) { c.title = x; },
         [x](GpodTrack& t) {
             t.title = x;
             t.sortTitle.clear();
         }},
        {"new artist and album lose their sort forms",
         [x](auto& c) {
             c.artist = x;
             c.album = x;
         },
         [x](GpodTrack& t) {
             t.artist = x;
             t.sortArtist.clear();
             t.album = x;
             t.sortAlbum.clear();
         }},
        {"composer removed loses the sort composer", [](auto& c) { c.composer = QString(); },
         [](GpodTrack& t) {
             t.composer.clear();
             t.sortComposer.clear();
         }},
    };
}

// The original is parsed once as the baseline. Each case then works on a fresh copy in its own
// temporary folder, so edits never stack between cases.
void RunChangeCases(const QString& original, quint32 trackId) {
    GpodDatabase before;
    ASSERT_EQ(ParseWithGpod(original, before), QString());
    // The song must carry an album artist to be kept, or the cases prove little
    // (gtkpod's track 52 has one; libgpod's own file has every sort form too).
    const auto song = std::find_if(before.tracks.begin(), before.tracks.end(),
                                   [trackId](const GpodTrack& t) { return t.id == trackId; });
    ASSERT_NE(song, before.tracks.end());
    ASSERT_FALSE(song->albumArtist.isEmpty());
    for (const ChangeCase& c : ChangeCases()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("iTunesDB"));
        // The copy fails if the destination exists; a new folder per case avoids that.
        ASSERT_TRUE(QFile::copy(original, file));
        tledit::SongInfoChanges changes;
        c.change(changes);
        bool found = false;
        // The track is named by its decimal id text, and `found` reports whether a track with that
        // id was there to change.
        ASSERT_TRUE(tledit::ChangeSongInfo(file, QString::number(trackId), changes, &found).ok);
        ASSERT_TRUE(found);
        GpodDatabase after;
        ASSERT_EQ(ParseWithGpod(file, after), QString());
        ExpectTracksAsBefore(before, after, trackId, c.expect);
        std::vector<tldb::DbProblem> problems;
        ASSERT_TRUE(tldb::CheckDatabaseFile(file, problems).ok);
        // Google Test builds the streamed message only when the check fails, so `front()` is
        // reached only when `problems` is not empty.
        EXPECT_TRUE(problems.empty()) << problems.front().message.toStdString();
    }
}

// Every text, including album artist, grouping and all four sort forms, plus track number and
// year, is filled, so any chunk the rewrite loses shows as a difference. The sort title follows
// the title, for example "Alpha, sorted".
GpodTrack RichSong(const QString& title, const QString& file) {
    GpodTrack track;
    track.title = title;
    track.artist = QStringLiteral("The Band");
    track.album = QStringLiteral("The Album");
    track.composer = QStringLiteral("The Composer");
    track.genre = QStringLiteral("Rock");
    track.fileType = QStringLiteral("MPEG audio file");
    track.location = QStringLiteral(":iPod_Control:Music:F00:") + file;
    track.albumArtist = QStringLiteral("Various");
    track.grouping = QStringLiteral("Group");
    track.sortTitle = title + QStringLiteral(", sorted");
    track.sortArtist = QStringLiteral("Band, The");
    track.sortAlbum = QStringLiteral("Album, The");
    track.sortComposer = QStringLiteral("Composer, The");
    track.size = 1000;
    track.rating = 40;
    track.trackNumber = 3;
    track.year = 1999;
    return track;
}

}  // namespace

TEST(SongInfoVsGpod, KeepsWhatLibgpodStoredBesideTheTexts) {
    QTemporaryDir folder;
    // The file name is arbitrary; the readers take it as a path.
    const QString file = folder.filePath(QStringLiteral("written-by-gpod"));
    GpodDatabase library;
    library.tracks = {RichSong(QStringLiteral("Alpha"), QStringLiteral("a.mp3")),
                      RichSong(QStringLiteral("Beta"), QStringLiteral("b.mp3"))};
    ASSERT_EQ(WriteWithGpod(library, file), QString());
    // Id 53 is the second song, "Beta", so the first song must come through unchanged.
    RunChangeCases(file, 53);  // libgpod numbers from 52
}

TEST(SongInfoVsGpod, KeepsWhatGtkpodStoredInARealDatabase) {
    const QString folder = qEnvironmentVariable("TRACKLARK_REAL_FIXTURES");
    const QString file = QDir(folder).filePath(QStringLiteral("gtkpod-podcasts-23tracks.itdb"));
    // Skipped like the real-fixture suite when the folder variable or the file is missing.
    if (folder.isEmpty() || !QFileInfo::exists(file))
        GTEST_SKIP() << "real fixture not available: " << file.toStdString();
    RunChangeCases(file, 52);
}

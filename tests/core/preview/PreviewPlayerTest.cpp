/*
 * Drives PreviewPlayer through a fake song list, the fake audio component and environment
 * callbacks, with no device or sound. Each test builds a Preview, which wires the busy and bound
 * flags and a file search, then hands the player its audio component through FormShow. The search
 * resolves a location to "/dev-root" plus the location unless the location is listed as missing.
 * Tests call the player's handlers as the form would: play click then timer tick, slider presses
 * and releases, song ends. They check the fake's calls and the view fields for volume and position
 * arithmetic, playable extensions, the walk to the next song, and stale or late search answers.
 */
#include "core/preview/PreviewPlayer.h"
#include "tests/core/preview/FakeAudioPlayer.h"

#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using tlcore::PreviewPlayer;
using tlcore::PreviewSong;

namespace {

// Songs and selection are plain lists, so a test can change them under the player.
class ListOfSongs final : public tlcore::PreviewSongList {
public:
    QList<PreviewSong> songs;
    QList<int> selected;
    int count() const override { return int(songs.size()); }
    PreviewSong at(int row) const override { return songs.at(row); }
    QList<int> selectedRows() const override { return selected; }
};

// The volume slider's width in pixels, passed to every handler that turns slider values into
// volume.
constexpr int volumeWidth = 68;

struct Preview {
    ListOfSongs list;
    QSet<QString> missing;  // locations whose file is not on the device
    bool busy = false;
    bool bound = true;
    FakeAudioPlayer* audio = nullptr;
    std::unique_ptr<PreviewPlayer> preview;
    int focusRequests = 0;
    // Searches for files answer at once, or when the test says so.
    int searches = 0;
    QList<bool> opens;  // whether each search was asked to open the file
    bool deferSearches = false;
    std::vector<std::function<void()>> pending;

    // Answers with the first location not missing, as its index and "/dev-root" plus the location,
    // and always with a null decoder. For {":M:c.mp3", ":M:d.wav"} with c missing, that is
    // found(1, "/dev-root:M:d.wav", nullptr). When every location is missing the answer is -1 with
    // an empty path.
    void search(const QStringList& locations, const PreviewPlayer::FoundSongFile& found) {
        for (int index = 0; index < locations.size(); ++index)
            if (!missing.contains(locations[index]))
                return found(index, QStringLiteral("/dev-root") + locations[index], nullptr);
        found(-1, QString(), nullptr);
    }
    void answerSearches() {
        // The queue is taken out first, so an answer that starts a new deferred search adds to a
        // fresh list. clear() puts the moved-from vector in a known empty state.
        auto answers = std::move(pending);
        pending.clear();
        for (auto& answer : answers)
            answer();
    }

    explicit Preview(bool withAudio = true) {
        // Without audio, FormShow receives a null component.
        auto player = withAudio ? std::make_unique<FakeAudioPlayer>() : nullptr;
        audio = player.get();
        PreviewPlayer::Environment environment;
        environment.dbBusy = [this] { return busy; };
        environment.databaseBound = [this] { return bound; };
        // Every search is counted and its open flag recorded before answering, so deferred
        // searches count too.
        environment.findSongFile = [this](const QStringList& locations, bool open,
                                          PreviewPlayer::FoundSongFile found) {
            opens << open;
            ++searches;
            if (deferSearches) {
                // Copies of the locations and the callback are captured, so the answer can run
                // after the player's call has returned.
                pending.push_back([this, locations, found] { search(locations, found); });
            } else {
                search(locations, found);
            }
        };
        preview = std::make_unique<PreviewPlayer>(list, environment);
        QObject::connect(preview.get(), &PreviewPlayer::songListFocusWanted,
                         [this] { ++focusRequests; });
        // FormShow takes ownership of the component. audio keeps a plain pointer to it for the
        // checks.
        preview->FormShow(std::move(player), volumeWidth);
    }
    void add(const QString& title, const QString& location, const QString& id) {
        list.songs << PreviewSong{title, location, id};
    }
    // Selects exactly that row, clicks play and runs one timer tick, as the form would after a
    // click.
    void play(int row) {
        list.selected = {row};
        preview->PlayMp3SongClick();
        preview->PlayTimerTimer();
    }
};

// The component starts at volume 200, shown on the volume slider as 53. The timer runs, and the
// position slider stays off until a song plays.
TEST(PreviewPlayer, StartsWithVolume200OnTheSliderAsPosition53) {
    Preview p;
    EXPECT_EQ(p.audio->Volume(), 200);
    EXPECT_EQ(p.preview->view().volume, 53);
    EXPECT_TRUE(p.preview->view().present);
    EXPECT_TRUE(p.preview->PlayTimer()->isActive());
    EXPECT_FALSE(p.preview->view().positionEnabled);
}

// With no component the player shows nothing, stops its timer and ignores play and volume clicks,
// so no song ever counts as loaded.
TEST(PreviewPlayer, WithoutAudioOutputItIsOffAndPlayDoesNothing) {
    Preview p(false);
    p.add("A", ":iPod_Control:Music:F00:AAAA.mp3", "10");
    p.play(0);
    EXPECT_FALSE(p.preview->view().present);
    EXPECT_FALSE(p.preview->view().positionEnabled);
    EXPECT_FALSE(p.preview->PlayTimer()->isActive());
    p.preview->PlaySongClick();
    p.preview->Image2Click(volumeWidth);
    EXPECT_FALSE(p.preview->isSongLoaded("10"));
}

TEST(PreviewPlayer, TheTimerShowsPositionAndElapsedTime) {
    Preview p;
    p.add("A", ":iPod_Control:Music:F00:AAAA.mp3", "10");
    p.play(0);
    // The position numbers here fit a scale of 200 steps for the whole length. 45000 of 180000 ms
    // is a quarter, shown as 50.
    p.audio->length = 180000;
    p.audio->position = 45000;
    p.preview->PlayTimerTimer();
    EXPECT_EQ(p.preview->view().position, 50);
    EXPECT_EQ(p.preview->view().elapsed, QStringLiteral("00:00:45"));
    // stateImage is 0 while playing. The tests below show 1 when paused and -1 after stop.
    EXPECT_EQ(p.preview->view().stateImage, 0);
    EXPECT_TRUE(p.preview->view().pauseGlyph);
    EXPECT_TRUE(p.preview->view().titleVisible);
    EXPECT_EQ(p.preview->view().title, QStringLiteral("A"));
    // 3 h 25 min 7 s is 12307000 ms, shown as two-digit hours, minutes and seconds.
    p.audio->position = 3 * 3600000 + 25 * 60000 + 7000;
    p.audio->length = 4 * 3600000;
    p.preview->PlayTimerTimer();
    EXPECT_EQ(p.preview->view().elapsed, QStringLiteral("03:25:07"));
}

TEST(PreviewPlayer, PullingThePositionSliderSeeksOnReleaseAndHoldsAgainstTheTimer) {
    Preview p;
    p.add("A", ":iPod_Control:Music:F00:AAAA.mp3", "10");
    p.play(0);
    p.audio->position = 45000;
    // Pressing at x 75 of a 149-pixel slider puts it at 100, about half of 200.
    p.preview->SliderMouseDown(75, 149);
    EXPECT_EQ(p.preview->view().position, 100) << "X 75 of 149 pixels";
    EXPECT_TRUE(p.preview->SeekDragging());
    p.preview->PlayTimerTimer();
    EXPECT_EQ(p.preview->view().position, 100) << "the timer leaves a held slider alone";
    // Releasing at 100 seeks to 100 of 200 steps of 180000 ms, that is 90000.
    p.preview->SliderMouseUp(100);
    EXPECT_EQ(p.audio->seeks, QList<qint64>{90000});
    EXPECT_FALSE(p.preview->SeekDragging());
    // Pulled on to 150 before the release: the change event seeks there too.
    p.preview->SliderMouseDown(75, 149);
    // Release and change at 150 each seek to 135000, so the list gains two equal entries.
    p.preview->SliderMouseUp(150);
    p.preview->SliderChange(150);
    EXPECT_EQ(p.audio->seeks, (QList<qint64>{90000, 135000, 135000}));
}

TEST(PreviewPlayer, VolumeSliderPositionAndVolumeFollowTheSliderWidth) {
    Preview p;
    // Each case presses the volume slider at x, then feeds its value back as the change event. x
    // 63 and 70 both stop at 66 and volume 248, and x 2 and 0 give 0.
    const struct {
        int x;         // mouse-down point
        int position;  // then
        int volume;    // after the change event
    } cases[] = {{63, 66, 248}, {70, 66, 248}, {33, 36, 135}, {32, 29, 109}, {2, 0, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        p.preview->SoundSliderMouseDown(c.x);
        EXPECT_EQ(p.preview->view().volume, c.position) << c.x;
        p.preview->SoundSliderChange(p.preview->view().volume, volumeWidth);
        EXPECT_EQ(p.audio->Volume(), c.volume) << c.x;
    }
    // The two image clicks jump straight to the top volume 248 and to silence.
    p.preview->Image2Click(volumeWidth);
    EXPECT_EQ(p.audio->Volume(), 248);
    p.preview->Image1Click(volumeWidth);
    EXPECT_EQ(p.audio->Volume(), 0);
}

// Extensions are compared in any letter case, and only mp3 and wav are accepted.
TEST(PreviewPlayer, PlaysMp3AndWavInAnyLetterCaseAndNothingElse) {
    const struct {
        const char* location;
        bool plays;
    } cases[] = {{":M:a.mp3", true},  {":M:a.MP3", true},  {":M:a.Wav", true}, {":M:a.m4a", false},
                 {":M:a.mp4", false}, {":M:a.ogg", false}, {":M:noext", false}};
    for (const auto& c : cases) {
        Preview p;
        p.add("S", c.location, "7");
        p.play(0);
        EXPECT_EQ(p.audio->PlayMode() == platform::Playing, c.plays) << c.location;
        // A song with any other extension is never handed to the component at all.
        EXPECT_EQ(p.audio->opened.size(), c.plays ? 1 : 0) << c.location;
    }
}

// Each of the three clicks must open nothing: two rows selected, the file missing, then the
// database not bound.
TEST(PreviewPlayer, PlayNeedsOneSelectedExistingSongAndABoundDatabase) {
    Preview p;
    p.add("A", ":M:a.mp3", "1");
    p.add("B", ":M:b.mp3", "2");
    p.list.selected = {0, 1};
    p.preview->PlayMp3SongClick();
    p.missing.insert(":M:a.mp3");
    p.list.selected = {0};
    p.preview->PlayMp3SongClick();
    p.bound = false;
    p.list.selected = {1};
    p.preview->PlayMp3SongClick();
    EXPECT_TRUE(p.audio->opened.isEmpty());
}

TEST(PreviewPlayer, AtTheEndTheWalkSkipsUnplayableAndMissingSongsAndStopsAfterTheLast) {
    Preview p;
    p.add("A", ":M:a.mp3", "1");
    p.add("B", ":M:b.m4a", "2");
    p.add("C", ":M:c.mp3", "3");
    p.add("D", ":M:d.wav", "4");
    p.missing.insert(":M:c.mp3");
    p.play(0);
    // A ends. B is passed over for its extension and C because its file is missing, so D plays.
    p.audio->finish();
    EXPECT_EQ(p.audio->LoadedFile(), QStringLiteral("/dev-root:M:d.wav"));
    EXPECT_EQ(p.audio->PlayMode(), platform::Playing);
    EXPECT_EQ(p.preview->PlayingIndex(), 3);
    // The id text "4" comes back as the number 4.
    EXPECT_EQ(p.preview->PlayingSongId(), 4);
    EXPECT_EQ(p.preview->view().title, QStringLiteral("D"));
    // D was the last row, so the walk ends there and leaves the player held with position and time
    // reset.
    p.audio->finish();
    EXPECT_EQ(p.audio->opened.size(), 2) << "no wrap to the first song";
    EXPECT_EQ(p.audio->PlayMode(), platform::Stopped);
    EXPECT_FALSE(p.preview->view().positionEnabled);
    EXPECT_EQ(p.preview->view().elapsed, QStringLiteral("00:00:00"));
    EXPECT_TRUE(p.preview->PreviewHeld());
}

// C plays from row 2, then the list becomes C, X, B. The next song is taken after C's current row,
// found by its id, so X plays rather than B.
TEST(PreviewPlayer, ASongFoundBehindItsOldPlaceStillLeadsToItsSuccessor) {
    Preview p;
    p.add("A", ":M:a.mp3", "1");
    p.add("B", ":M:b.mp3", "2");
    p.add("C", ":M:c.mp3", "3");
    p.play(2);
    p.list.songs.removeAt(0);  // the list changed under the player: C is now row 1
    p.list.songs.insert(1, PreviewSong{"X", ":M:x.mp3", "9"});
    p.list.songs.swapItemsAt(0, 2);  // C at 0, X at 1, B at 2
    p.audio->finish();
    EXPECT_EQ(p.audio->LoadedFile(), QStringLiteral("/dev-root:M:x.mp3"));
}

TEST(PreviewPlayer, WhileBusyAnEndedSongIsNotFollowed) {
    Preview p;
    p.add("A", ":M:a.mp3", "1");
    p.add("B", ":M:b.mp3", "2");
    p.play(0);
    // While the database is busy, the end of A opens nothing further and turns the position slider
    // off.
    p.busy = true;
    p.audio->finish();
    EXPECT_EQ(p.audio->opened.size(), 1);
    EXPECT_FALSE(p.preview->view().positionEnabled);
}

TEST(PreviewPlayer, AFileTheComponentRefusesMovesOnToTheNextSong) {
    Preview p;
    p.add("A", ":M:a.mp3", "1");
    p.add("B", ":M:b.mp3", "2");
    // The component refuses A's resolved path, so the player goes on to B and plays it.
    p.audio->unplayable.insert("/dev-root:M:a.mp3");
    p.play(0);
    EXPECT_EQ(p.audio->LoadedFile(), QStringLiteral("/dev-root:M:b.mp3"));
    EXPECT_EQ(p.audio->PlayMode(), platform::Playing);
}

TEST(PreviewPlayer, PauseResumeStopAndPlayAgain) {
    Preview p;
    p.add("A", ":M:a.mp3", "1");
    p.play(0);
    // The play button pauses a playing song and resumes a paused one.
    p.preview->PlaySongClick();
    p.preview->PlayTimerTimer();
    EXPECT_EQ(p.audio->PlayMode(), platform::Paused);
    EXPECT_EQ(p.preview->view().stateImage, 1);
    EXPECT_FALSE(p.preview->view().pauseGlyph);
    EXPECT_TRUE(p.preview->isSongLoaded("1")) << "paused is still loaded";
    p.preview->PlaySongClick();
    EXPECT_EQ(p.audio->PlayMode(), platform::Playing);
    // The stop button with one song selected opens it, and PlaySong plays it.
    p.preview->stopPlayClick();
    EXPECT_EQ(p.audio->PlayMode(), platform::OpenedNotPlayed);
    EXPECT_FALSE(p.preview->isSongLoaded("1"));
    EXPECT_EQ(p.preview->view().stateImage, -1);
    p.preview->PlaySongClick();
    EXPECT_EQ(p.audio->PlayMode(), platform::Playing);
    // The clicks above each ask the song list for focus.
    EXPECT_GE(p.focusRequests, 3);
}

// A selection while nothing plays opens that song without playing it. While A plays, a new
// selection is ignored.
TEST(PreviewPlayer, ASelectionWhileNothingPlaysOpensThatSong) {
    Preview p;
    p.add("A", ":M:a.mp3", "1");
    p.add("B", ":M:b.wav", "2");
    p.list.selected = {1};
    p.preview->SongPlayListSelectItem();
    EXPECT_EQ(p.audio->LoadedFile(), QStringLiteral("/dev-root:M:b.wav"));
    EXPECT_EQ(p.audio->PlayMode(), platform::OpenedNotPlayed);
    p.play(0);
    p.list.selected = {1};
    p.preview->SongPlayListSelectItem();
    EXPECT_EQ(p.audio->LoadedFile(), QStringLiteral("/dev-root:M:a.mp3")) << "playing: kept";
}

TEST(PreviewPlayer, RemovalStopsAndReleasesEvenAPausedSong) {
    Preview p;
    p.add("A", ":M:a.mp3", "1");
    p.play(0);
    // The song is paused before the device goes away, and removal still closes it.
    p.preview->PlaySongClick();
    p.preview->deviceRemoved();
    EXPECT_EQ(p.audio->PlayMode(), platform::NothingOpened);
    EXPECT_TRUE(p.audio->LoadedFile().isEmpty());
    EXPECT_FALSE(p.preview->isSongLoaded("1"));
    p.preview->PlaySongClick();
    EXPECT_EQ(p.audio->PlayMode(), platform::NothingOpened) << "nothing left to play";
}

TEST(PreviewPlayer, TheSongInThePlayerIsKnownByItsId) {
    Preview p;
    p.add("A", ":M:a.mp3", "1");
    p.add("B", ":M:b.mp3", "2");
    EXPECT_FALSE(p.preview->isSongLoaded("1"));
    p.play(0);
    EXPECT_TRUE(p.preview->isSongLoaded("1"));
    EXPECT_FALSE(p.preview->isSongLoaded("2"));
    // The id is matched as text, so "01" is not the loaded "1".
    EXPECT_FALSE(p.preview->isSongLoaded("01"));
}

TEST(PreviewPlayer, FilesAreLookedAtOnceForAWholeWalkAndOnlyTheLatestAnswerCounts) {
    Preview p;
    p.add("A", ":M:a.mp3", "1");
    p.add("B", ":M:b.m4a", "2");
    p.add("C", ":M:c.mp3", "3");
    p.add("D", ":M:d.wav", "4");
    p.missing.insert(":M:c.mp3");
    p.play(0);
    p.deferSearches = true;
    // The walk's search is now deferred, so it stays pending instead of opening D.
    p.audio->finish();
    EXPECT_EQ(p.searches, 2) << "one search over C and D, not one per song";
    ASSERT_EQ(p.pending.size(), 1u);
    // Before the answer comes the user plays A again: the walk's answer is stale.
    p.play(0);
    // Both deferred answers run in turn. The walk's answer is now stale and opens nothing, and the
    // new play's answer opens A, so opened holds A twice.
    p.answerSearches();
    EXPECT_EQ(p.audio->LoadedFile(), QStringLiteral("/dev-root:M:a.mp3"));
    EXPECT_EQ(p.audio->opened.size(), 2);
    // And an answer that arrives after the device went away is dropped.
    p.list.selected = {3};
    // The stop click with one row selected starts a deferred search for D. The removal then makes
    // that answer open nothing.
    p.preview->stopPlayClick();
    p.preview->deviceRemoved();
    p.answerSearches();
    EXPECT_EQ(p.audio->PlayMode(), platform::NothingOpened);
}

TEST(PreviewPlayer, PlayableSongsAreOpenedByTheSearchTheOthersOnlyLookedAt) {
    Preview p;
    p.add("A", ":M:a.mp3", "1");
    p.add("B", ":M:b.m4a", "2");
    p.list.selected = {1};
    p.preview->SongPlayListSelectItem();  // opens B's song? it cannot be played
    p.play(0);
    // Selecting B, which cannot be played, searches without opening. Playing A asks the search to
    // open the file.
    EXPECT_EQ(p.opens, (QList<bool>{false, true}));
    // A search that opened the file hands it to the component as it is.
    PreviewPlayer::Environment environment;
    environment.dbBusy = [] { return false; };
    environment.databaseBound = [] { return true; };
    environment.findSongFile = [](const QStringList& locations, bool,
                                  PreviewPlayer::FoundSongFile found) {
        found(0, "/dev-root" + locations[0], std::make_shared<platform::OpenedDecoder>());
    };
    auto audio = std::make_unique<FakeAudioPlayer>();
    FakeAudioPlayer* fake = audio.get();
    // This player shares p's song list but has its own environment and component.
    PreviewPlayer preview(p.list, environment);
    preview.FormShow(std::move(audio), volumeWidth);
    p.list.selected = {0};
    preview.PlayMp3SongClick();
    EXPECT_EQ(fake->preparedOpens, 1);
    EXPECT_EQ(fake->PlayMode(), platform::Playing);
}

}  // namespace

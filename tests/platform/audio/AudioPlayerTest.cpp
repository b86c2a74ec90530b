/*
 * Drives AudioPlayer through SDL's output, with dialogs captured by ScriptedDialogs so any message
 * can be checked instead of shown. The tests cover play-mode transitions, restart and resume
 * rules, exact length, seek bounds, volume clamping, the end event arriving on the GUI thread,
 * refusal of bad files with one error dialog each, and the file being released after close.
 * WaitFor pumps the Qt event loop, because the end event comes from the audio thread by a queued
 * call.
 */
#include "platform/ScriptedDialogs.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioPlayer.h"
#include "tests/platform/audio/AudioFixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using audiotest::AudioFixtures;
using platform::AudioPlayer;

namespace {

// Runs the event loop until `done` or the time is up.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 5000) {
    // Each pass lets queued calls be delivered for up to 10 ms, then sleeps briefly so the loop
    // does not spin. The final done() gives the true answer even if the condition became true just
    // as time ran out.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return done();
}

class AudioPlayerTest : public testing::Test {
protected:
    // Every test starts with a new player and a valid temporary folder.
    void SetUp() override {
        ASSERT_TRUE(files.isValid());
        player = platform::CreateAudioPlayer();
        ASSERT_TRUE(player) << "SDL's dummy output (SDL_AUDIODRIVER=dummy) is always there";
        ASSERT_TRUE(player->IsReady());
    }

    // dialogs is declared before installed, so it is built first and destroyed last, outliving the
    // ScopedDialogs that takes it.
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs installed{dialogs};
    AudioFixtures files;
    // Declared last, so the player is destroyed first: before the fixture folder is removed and
    // before the dialog hookup goes away.
    std::unique_ptr<AudioPlayer> player;
};

enum class Action { Open, Start, PauseOn, PauseOff, Stop, Close };

// One row: a label for the starting mode, the calls that reach that mode from a new player, the
// call under test, and the PlayMode expected after it. The table's numbers are 0 for nothing, 1
// opened, 3 playing, 4 paused and 2 stopped.
struct Transition {
    const char* from;
    std::vector<Action> reach;  // from a fresh player
    Action action;
    int mode;  // afterwards
};

// Every mode against every call, as one table.
TEST_F(AudioPlayerTest, ModesFollowTheirTransitionTable) {
    using A = Action;
    // The rows show four rules. A call that does not fit the mode leaves it unchanged. Open from
    // any mode gives 1. Stop while paused stays at 4. Start from opened, paused or stopped gives
    // 3.
    const std::vector<Transition> table = {
        {"nothing", {}, A::Start, 0},
        {"nothing", {}, A::PauseOn, 0},
        {"nothing", {}, A::PauseOff, 0},
        {"nothing", {}, A::Stop, 0},
        {"nothing", {}, A::Open, 1},
        {"opened", {A::Open}, A::PauseOn, 1},
        {"opened", {A::Open}, A::PauseOff, 1},
        {"opened", {A::Open}, A::Stop, 1},
        {"opened", {A::Open}, A::Start, 3},
        {"opened", {A::Open}, A::Open, 1},
        {"opened", {A::Open}, A::Close, 0},
        {"playing", {A::Open, A::Start}, A::Start, 3},
        {"playing", {A::Open, A::Start}, A::PauseOff, 3},
        {"playing", {A::Open, A::Start}, A::PauseOn, 4},
        {"playing", {A::Open, A::Start}, A::Stop, 2},
        {"playing", {A::Open, A::Start}, A::Open, 1},
        {"playing", {A::Open, A::Start}, A::Close, 0},
        {"paused", {A::Open, A::Start, A::PauseOn}, A::PauseOn, 4},
        {"paused", {A::Open, A::Start, A::PauseOn}, A::Stop, 4},
        {"paused", {A::Open, A::Start, A::PauseOn}, A::PauseOff, 3},
        {"paused", {A::Open, A::Start, A::PauseOn}, A::Start, 3},
        {"stopped", {A::Open, A::Start, A::Stop}, A::Stop, 2},
        {"stopped", {A::Open, A::Start, A::Stop}, A::PauseOn, 2},
        {"stopped", {A::Open, A::Start, A::Stop}, A::PauseOff, 2},
        {"stopped", {A::Open, A::Start, A::Stop}, A::Start, 3},
    };
    const QString song = files.wav("song.wav", 44100, 2, 5.0);
    // An ASSERT inside the lambda returns only from the lambda, so a failed open is recorded but
    // the row still goes on.
    const auto run = [&](Action action) {
        switch (action) {
            case Action::Open:
                ASSERT_TRUE(player->OpenFile(song));
                break;
            case Action::Start:
                player->StartPlaying();
                break;
            case Action::PauseOn:
                player->SetPaused(true);
                break;
            case Action::PauseOff:
                player->SetPaused(false);
                break;
            case Action::Stop:
                player->StopPlaying();
                break;
            case Action::Close:
                player->CloseFile();
                break;
        }
    };
    for (size_t row = 0; row < table.size(); ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row << " from " << table[row].from);
        player.reset();  // SDL's dummy output opens one device at a time
        player = platform::CreateAudioPlayer();
        for (Action step : table[row].reach)
            run(step);
        run(table[row].action);
        // Mode 0 means no file, so LoadedFile must be empty and seeking impossible. Every other
        // mode keeps the song loaded and seekable.
        EXPECT_EQ(player->PlayMode(), table[row].mode);
        EXPECT_EQ(player->LoadedFile(), table[row].mode == 0 ? QString() : song);
        EXPECT_EQ(player->CanSeek(), table[row].mode != 0);
    }
    // None of these transitions may raise a dialog.
    EXPECT_TRUE(dialogs.calls().empty());
}

// A seek made before Start is not kept when starting from opened or from stopped. From paused,
// Start resumes at the sought place. The 500 ms bound leaves room for the little that has played
// since Start.
TEST_F(AudioPlayerTest, StartingAgainAfterAStopOrFromOpenedBeginsAtTheStart) {
    ASSERT_TRUE(player->OpenFile(files.wav("song.wav", 44100, 2, 5.0)));
    player->SeekMs(2000);
    player->StartPlaying();
    EXPECT_LT(player->PositionMs(), 500) << "opened: from the start";
    player->SeekMs(3000);
    player->StopPlaying();
    player->StartPlaying();
    EXPECT_LT(player->PositionMs(), 500) << "stopped: again from the start";
    player->SeekMs(3000);
    player->SetPaused(true);
    player->StartPlaying();
    EXPECT_GE(player->PositionMs(), 3000) << "paused: resumes where it was";
}

TEST_F(AudioPlayerTest, LengthIsExactForWavAndForMp3AfterTheScan) {
    ASSERT_TRUE(player->OpenFile(files.wav("a.wav", 22050, 1, 1.5)));
    // 1.5 s of 22050 Hz mono is exactly 1500 ms.
    EXPECT_EQ(player->LengthMs(), 1500);
    // -t makes lame write no length header, so the player's first length is only an estimate.
    const QString mp3 = files.mp3("b.mp3", 44100, 2, 2.5, {"-b", "128", "-t"});
    if (mp3.isEmpty()) GTEST_SKIP() << "lame is missing";
    platform::OpenedDecoder reference = platform::OpenAudioDecoder(mp3);
    ASSERT_TRUE(reference.decoder);
    // A separate decoder reads the whole file, and dividing the samples by two channels gives the
    // frame count. In integer math, frames * 1000 / 44100 is the expected length in milliseconds.
    const int64_t frames =
        int64_t(audiotest::AudioDecoderReader::readAll(*reference.decoder).size() / 2);
    ASSERT_TRUE(player->OpenFile(mp3));
    // Without a length header the first figure is an estimate; the audio
    // thread's scan makes it exact: every frame that plays, no more.
    EXPECT_TRUE(WaitFor([&] { return player->LengthMs() == frames * 1000 / 44100; }))
        << player->LengthMs() << " for " << frames << " frames";
    // Closing sets both the length and the position back to zero.
    player->CloseFile();
    EXPECT_EQ(player->LengthMs(), 0);
    EXPECT_EQ(player->PositionMs(), 0);
}

TEST_F(AudioPlayerTest, SeekMovesThePositionWithinTheSongOnly) {
    // A seek with no file open is ignored.
    player->SeekMs(1000);
    EXPECT_EQ(player->PositionMs(), 0) << "nothing opened";
    ASSERT_TRUE(player->OpenFile(files.wav("song.wav", 44100, 2, 6.0)));
    player->StartPlaying();
    player->SeekMs(4000);
    // The new position shows at once, before the audio thread has played anything from there.
    EXPECT_EQ(player->PositionMs(), 4000) << "shown at once";
    // Moving past 4040 ms shows that playback continued from the seek. Staying under 5900 ms shows
    // it has not run to the end of the 6 s song.
    EXPECT_TRUE(WaitFor([&] { return player->PositionMs() > 4040; }));
    EXPECT_LT(player->PositionMs(), 5900);
    const qint64 before = player->PositionMs();
    // 6001 ms is past the 6000 ms length and -1 is before the start. Both are ignored, so the
    // position can only have grown by playing.
    player->SeekMs(6001);
    player->SeekMs(-1);
    EXPECT_GE(player->PositionMs(), before) << "outside the song: ignored";
    player->SeekMs(6000);
    EXPECT_EQ(player->PositionMs(), 6000) << "the very end is a place";
}

TEST_F(AudioPlayerTest, VolumeIsClampedTo0Through255) {
    // A new player starts at full volume. Values above 255 are clamped down to it, and negative
    // values are clamped up to 0.
    EXPECT_EQ(player->Volume(), 255);
    const struct {
        int set, read;
    } cases[] = {{200, 200}, {0, 0}, {255, 255}, {256, 255}, {100000, 255}, {-1, 0}};
    for (const auto& c : cases) {
        player->SetVolume(c.set);
        EXPECT_EQ(player->Volume(), c.read) << c.set;
    }
}

TEST_F(AudioPlayerTest, TheEndIsReportedOnTheGuiThreadAfterTheModeBecameStopped) {
    ASSERT_TRUE(player->OpenFile(files.wav("short.wav", 44100, 2, 0.3)));
    // The handler records how many times the end signal arrives, the mode at that moment, and
    // which thread delivers it.
    int ends = 0;
    int modeAtEnd = -1;
    QThread* threadAtEnd = nullptr;
    QObject::connect(player.get(), &AudioPlayer::OnPlayEnd, [&] {
        ++ends;
        modeAtEnd = player->PlayMode();
        threadAtEnd = QThread::currentThread();
    });
    player->StartPlaying();
    ASSERT_TRUE(WaitFor([&] { return ends > 0; }));
    // The end arrives on the application's thread, by which time the mode is already 2 (stopped).
    EXPECT_EQ(threadAtEnd, QCoreApplication::instance()->thread());
    EXPECT_EQ(modeAtEnd, 2);
    // Pumping events for another 300 ms shows that no second end signal follows.
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(ends, 1);
    // A paused song does not end, and a stopped one does not end again.
    player->StartPlaying();
    // Pausing straight after Start must hold the 0.3 s song at mode 4 for the next 500 ms, with no
    // further end.
    player->SetPaused(true);
    WaitFor([] { return false; }, 500);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->PlayMode(), 4);
}

TEST_F(AudioPlayerTest, AFileThatCannotBePlayedIsRefusedWithTheComponentsMessage) {
    ASSERT_TRUE(player->OpenFile(files.wav("good.wav", 44100, 2, 1.0)));
    const QString bad = files.write("bad.mp3", QByteArray("no audio here\n").repeated(50));
    // Failing to open the bad file also unloads the good one: mode 0 and no loaded file.
    EXPECT_FALSE(player->OpenFile(bad));
    EXPECT_EQ(player->PlayMode(), 0);
    EXPECT_EQ(player->LoadedFile(), QString());
    // Exactly one dialog, whose text starts with the fixed message and then the decoder's error
    // code.
    const std::vector<platform::DialogCall> calls = dialogs.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].text.startsWith(QStringLiteral("Can't play the file\n(error code: ")))
        << calls[0].text.toStdString();
    EXPECT_EQ(calls[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(calls[0].icon, platform::MessageIcon::Error);
    // A missing file gives one more dialog, making two in all.
    EXPECT_FALSE(player->OpenFile(files.path("missing.wav")));
    EXPECT_EQ(dialogs.calls().size(), 2u);
}

TEST_F(AudioPlayerTest, ClosingTheFileReleasesItPromptly) {
    const QString song = files.wav("song.wav", 44100, 2, 3.0);
    ASSERT_TRUE(player->OpenFile(song));
    player->StartPlaying();
    // While playing, this process holds the song file open.
    EXPECT_TRUE(audiotest::ProcessHoldsOpen(song));
    player->CloseFile();
    // Up to 1 s is allowed for the file to be let go after CloseFile returns, rather than
    // requiring the release inside the call.
    EXPECT_TRUE(WaitFor([&] { return !audiotest::ProcessHoldsOpen(song); }, 1000));
    EXPECT_EQ(player->PlayMode(), 0);
}

TEST(AudioOutput, WithoutAnyOutputThereIsNoPlayerAndNoMessage) {
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs installed(dialogs);
    const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
    // An unknown driver name makes CreateAudioPlayer return null. The previous value is put back
    // straight after, and this failure must raise no dialog.
    qputenv("SDL_AUDIODRIVER", "no_such_output");
    EXPECT_EQ(platform::CreateAudioPlayer(), nullptr);
    qputenv("SDL_AUDIODRIVER", driver);
    EXPECT_TRUE(dialogs.calls().empty());
}

}  // namespace

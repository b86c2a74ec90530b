// The preview player in the main window: the Play entry, Enter and the
// double-click, folding the row, the song in the player, device removal and
// closing the window, over a stand-in audio component.
#include "app/window/PlayerRow.h"
#include "app/window/PlayerSlider.h"
#include "core/preview/PreviewPlayer.h"
#include "device/DeviceMonitor.h"
#include "tests/core/preview/FakeAudioPlayer.h"
#include "tests/gui/GuiTestSupport.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace guitest;
using tlapp::PlayerSlider;

// Each test slot starts from the fresh device that init builds, then calls makeWindow once. The
// slot reaches the window through window_, and reaches the audio player it may have handed over
// through audio_ and audioDestroyed_.
class PlayerWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TForm1> window_;
    // Non-owning: the unique_ptr made in makeWindow's factory is handed to the window, so after
    // the window is reset this pointer may no longer be valid. Only audioDestroyed_ tells whether
    // the player is gone.
    FakeAudioPlayer* audio_ = nullptr;
    // Set by the player's onDestroyed callback. init clears it so one test's result does not carry
    // into the next.
    bool audioDestroyed_ = false;
    QString root_;

    // With withAudio false the factory returns nullptr, which builds a window with no audio
    // output. Both waits must pass before a test selects rows, because the song rows come from the
    // bound device's "Library" playlist.
    void makeWindow(bool withAudio) {
        window_ = env_->makeWindow([this, withAudio]() -> std::unique_ptr<platform::AudioPlayer> {
            if (!withAudio) return nullptr;
            auto audio = std::make_unique<FakeAudioPlayer>();
            audio_ = audio.get();
            // The callback captures this and may run inside window_.reset() in
            // closingTheWindowEndsThePlayer, while the test object is still alive.
            audio_->onDestroyed = [this] { audioDestroyed_ = true; };
            return audio;
        });
        window_->show();
        QVERIFY(BindAndWait(*window_, *env_->world, root_));
        QVERIFY(SelectAndWait(*window_, "Library"));
    }

    void selectRow(int row) {
        // ClearAndSelect with Rows replaces any earlier selection with the whole row. The current
        // index is left unchanged.
        window_->SongPlayList->selectionModel()->select(
            window_->SongPlayList->model()->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    QString songFile(int id) const {
        // For example, id 12 gives root_/iPod_Control/Music/F01/T12.mp3.
        return root_ + QStringLiteral("/iPod_Control/Music/F01/T%1.mp3").arg(id);
    }

private slots:
    void init() {
        env_ = std::make_unique<TestEnvironment>();
        root_ = env_->path("ipod");
        MakeDevice(root_, SmallLibrary());
        // Only songs 11, 12 and 14 get a file. Song 13 (row 2) has none, which is the case
        // aSongWhoseFileIsMissingDoesNotPlayAndTheEndWalksOn relies on.
        for (int id : {11, 12, 14})
            WriteFile(songFile(id), "not really audio");
        audio_ = nullptr;
        audioDestroyed_ = false;
    }

    void cleanup() {
        // The window is destroyed before the environment it was made from.
        window_.reset();
        env_.reset();
    }

    // Each of the three triggers loads one file, so there are three opens in all. All three of
    // them went through the prepared path.
    void playEntryEnterAndDoubleClickPlayTheSelectedSong() {
        makeWindow(true);
        QVERIFY(window_->menus().PlayMp3Song->isEnabled());
        selectRow(0);
        window_->menus().PlayMp3Song->trigger();
        QTRY_COMPARE(audio_->LoadedFile(), songFile(11));
        QCOMPARE(audio_->PlayMode(), int(platform::Playing));
        QVERIFY(window_->isSongInPlayer("11"));
        QVERIFY(!window_->isSongInPlayer("12"));

        selectRow(1);
        QTest::keyClick(window_->SongPlayList, Qt::Key_Return);
        QTRY_COMPARE(audio_->LoadedFile(), songFile(12));

        selectRow(0);
        const QRect rowRect =
            window_->SongPlayList->visualRect(window_->SongPlayList->model()->index(0, 0));
        // The click sequence is sent as press, then release, then double-click.
        QTest::mousePress(window_->SongPlayList->viewport(), Qt::LeftButton, {}, rowRect.center());
        QTest::mouseRelease(window_->SongPlayList->viewport(), Qt::LeftButton, {},
                            rowRect.center());
        QTest::mouseDClick(window_->SongPlayList->viewport(), Qt::LeftButton, {}, rowRect.center());
        QTRY_COMPARE(audio_->LoadedFile(), songFile(11));
        QCOMPARE(audio_->opened.size(), 3);
        // Each file was opened by the search, off the GUI thread.
        QCOMPARE(audio_->preparedOpens, 3);
    }

    void aSongWhoseFileIsMissingDoesNotPlayAndTheEndWalksOn() {
        makeWindow(true);
        selectRow(2);  // T13.mp3 is not on the device
        window_->menus().PlayMp3Song->trigger();
        // The check expects nothing to happen, so a fixed wait is used instead of a QTRY poll.
        QTest::qWait(100);
        QVERIFY(audio_->opened.isEmpty());
        selectRow(1);
        window_->menus().PlayMp3Song->trigger();
        QTRY_COMPARE(audio_->LoadedFile(), songFile(12));
        // finish() ends the current song. The player then moves to the next row whose file exists,
        // skipping song 13 (row 2).
        audio_->finish();  // Three is missing: Four follows
        QTRY_COMPARE(audio_->LoadedFile(), songFile(14));
        audio_->finish();  // the last song: the player stops
        QTRY_VERIFY(!window_->playerRow()->PositionSlider->isEnabled());
        QCOMPARE(audio_->PlayMode(), int(platform::Stopped));
    }

    void removalStopsAndReleasesTheSong() {
        makeWindow(true);
        selectRow(0);
        window_->menus().PlayMp3Song->trigger();
        QTRY_COMPARE(audio_->PlayMode(), int(platform::Playing));
        // With no volumes listed, CheckRemoval treats the device as gone. That must stop the
        // player and unload the song.
        env_->world->volumes = {};
        window_->deviceMonitor()->CheckRemoval();
        QCOMPARE(audio_->PlayMode(), int(platform::NothingOpened));
        QVERIFY(audio_->LoadedFile().isEmpty());
        QVERIFY(!window_->isSongInPlayer("11"));
    }

    void closingTheWindowEndsThePlayer() {
        makeWindow(true);
        selectRow(0);
        window_->menus().PlayMp3Song->trigger();
        QTRY_COMPARE(audio_->PlayMode(), int(platform::Playing));
        window_.reset();
        QVERIFY(audioDestroyed_);
    }

    void withoutAudioOutputPlayIsGreyedAndTheControlsDoNotReact() {
        makeWindow(false);
        QVERIFY(!window_->menus().PlayMp3Song->isEnabled());
        QVERIFY(!window_->playerRow()->PlaySong->isEnabled());
        QVERIFY(!window_->playerRow()->Image2->isEnabled());
        selectRow(0);
        QTest::keyClick(window_->SongPlayList, Qt::Key_Return);
        // The check is for an absence, so after the key press the test only waits. It then
        // verifies that no song is in the player and that no message box was raised.
        QTest::qWait(50);
        QVERIFY(!window_->isSongInPlayer("11"));
        QVERIFY(env_->dialogs.messages().isEmpty());
    }

    void theFoldImagesShowAndHideThePlayerRow() {
        makeWindow(true);
        QCOMPARE(window_->iPodInfo->height(), TForm1::DeviceStripHeight);
        // ShowMp3 and HideMp3 switch iPodInfo between its two heights. Only one of the two buttons
        // is visible at a time.
        QTest::mouseClick(window_->ShowMp3, Qt::LeftButton);
        QCOMPARE(window_->iPodInfo->height(), TForm1::DeviceStripWithPlayerHeight);
        QVERIFY(window_->ShowMp3->isHidden());
        QVERIFY(!window_->HideMp3->isHidden());
        QTest::mouseClick(window_->HideMp3, Qt::LeftButton);
        QCOMPARE(window_->iPodInfo->height(), TForm1::DeviceStripHeight);
        QVERIFY(!window_->ShowMp3->isHidden());
    }
};

QTEST_MAIN(PlayerWindowTest)
#include "PlayerWindowTest.moc"

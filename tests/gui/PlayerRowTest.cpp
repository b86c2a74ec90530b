// The player row's own widgets on the offscreen platform: the slider's mouse
// rules, and the row driven by the preview player over a stand-in component.
#include "app/window/PlayerRow.h"
#include "app/window/PlayerSlider.h"
#include "core/preview/PreviewPlayer.h"
#include "tests/core/preview/FakeAudioPlayer.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using tlapp::PlayerRow;
using tlapp::PlayerSlider;

namespace {

// One song that is always the single selected row, so the preview player's play command has
// exactly one song to take; the three fields are passed to PreviewSong as they stand.
class OneSongList final : public tlcore::PreviewSongList {
public:
    int count() const override { return 1; }
    tlcore::PreviewSong at(int) const override {
        return {QStringLiteral("Song"), QStringLiteral(":M:a.mp3"), QStringLiteral("5")};
    }
    QList<int> selectedRows() const override { return {0}; }
};

}  // namespace

class PlayerRowTest : public QObject {
    Q_OBJECT

private slots:
    // The range here is 0 to 200: setPosition clamps 500 to 200 and -3 to 0, and neither call
    // emits changed or mouseDown.
    void setPositionClampsAndRaisesNothing() {
        PlayerSlider slider(200);
        QSignalSpy changed(&slider, &PlayerSlider::changed);
        QSignalSpy down(&slider, &PlayerSlider::mouseDown);
        slider.setPosition(500);
        QCOMPARE(slider.position(), 200);
        slider.setPosition(-3);
        QCOMPARE(slider.position(), 0);
        QCOMPARE(changed.count() + down.count(), 0);
    }

    // A press at x 100 of a 149-wide slider at position 0 is off the thumb: mouseDown reports x
    // 100, the move drags nothing, the release gives mouseUp but no changed, and the position
    // stays 0.
    void aPressOffTheThumbIsNoDrag() {
        PlayerSlider slider(200);
        slider.resize(149, 14);
        QList<QString> events;
        connect(&slider, &PlayerSlider::mouseDown,
                [&](int x) { events << QString("down %1").arg(x); });
        connect(&slider, &PlayerSlider::mouseUp, [&] { events << QStringLiteral("up"); });
        connect(&slider, &PlayerSlider::changed,
                [&](int p) { events << QString("changed %1").arg(p); });
        QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(100, 7));
        QTest::mouseMove(&slider, QPoint(120, 7));
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(120, 7));
        QCOMPARE(events, (QList<QString>{"down 100", "up"}));
        QCOMPARE(slider.position(), 0);
    }

    // The handler moves the thumb under the pointer at the press, so the press
    // turns into a drag; the release raises mouseUp, then changed.
    void aPressThatBringsTheThumbStartsADrag() {
        PlayerSlider slider(200);
        slider.resize(149, 14);
        QList<QString> events;
        connect(&slider, &PlayerSlider::mouseDown, [&](int x) {
            events << QString("down %1").arg(x);
            // Integer mapping of the press: 75 * 200 / 149 is 100, which brings the thumb under
            // the pointer before the press is handled further.
            slider.setPosition(x * 200 / slider.width());
        });
        connect(&slider, &PlayerSlider::mouseUp,
                [&] { events << QString("up %1").arg(slider.position()); });
        connect(&slider, &PlayerSlider::changed,
                [&](int p) { events << QString("changed %1").arg(p); });
        QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(75, 7));
        QCOMPARE(slider.position(), 100);
        QVERIFY(slider.isDragging());
        // A hand-built move with the left button in buttons(), so the slider treats it as a drag;
        // x 112 ends at 150, the same as 112 * 200 / 149 with integer division.
        QMouseEvent move(QEvent::MouseMove, QPointF(112, 7), slider.mapToGlobal(QPointF(112, 7)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&slider, &move);
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(112, 7));
        QCOMPARE(events, (QList<QString>{"down 75", "up 150", "changed 150"}));
    }

    // The fake is kept as a raw pointer because FormShow takes the unique_ptr; findSongFile puts
    // "/root" in front of the song's location.
    void theRowShowsThePlayerAndPassesItsEvents() {
        OneSongList songs;
        auto audio = std::make_unique<FakeAudioPlayer>();
        FakeAudioPlayer* fake = audio.get();
        tlcore::PreviewPlayer::Environment environment;
        environment.dbBusy = [] { return false; };
        environment.databaseBound = [] { return true; };
        environment.findSongFile = tlcore::PreviewPlayer::SearchNow(
            [](const QString& location) { return "/root" + location; });
        tlcore::PreviewPlayer preview(songs, environment);
        PlayerRow row;
        row.resize(584, 20);
        row.attach(&preview);
        preview.FormShow(std::move(audio), row.VolumeSlider->width());
        QCOMPARE(row.VolumeSlider->position(), 53);
        QVERIFY(!row.PositionSlider->isEnabled());

        // After play, one timer tick with the fake at 45000 enables the position slider and shows
        // 00:00:45, the song title and the pause glyph.
        preview.PlayMp3SongClick();
        fake->position = 45000;
        preview.PlayTimerTimer();
        QVERIFY(row.PositionSlider->isEnabled());
        QCOMPARE(row.PositionSlider->position(), 50);
        QCOMPARE(row.StaticText1->text(), QStringLiteral("00:00:45"));
        QVERIFY(!row.SongTitle->isHidden());
        QCOMPARE(row.SongTitle->text(), QStringLiteral("Song"));
        QCOMPARE(row.PlaySong->property("glyph").toString(), QStringLiteral(":/player/pause.png"));
        QVERIFY(!row.PlayerState->pixmap().isNull());

        // A click at x 75 of the position slider must give exactly one seek, to 90000.
        QTest::mousePress(row.PositionSlider, Qt::LeftButton, {}, QPoint(75, 7));
        QTest::mouseRelease(row.PositionSlider, Qt::LeftButton, {}, QPoint(75, 7));
        QCOMPARE(fake->seeks, QList<qint64>{90000});

        // Image2 and a click on the volume slider both reach the fake's volume, and the slider
        // shows the new level.
        row.Image2->click();
        QCOMPARE(fake->Volume(), 248);
        QCOMPARE(row.VolumeSlider->position(), 66);
        QTest::mousePress(row.VolumeSlider, Qt::LeftButton, {}, QPoint(10, 7));
        QTest::mouseRelease(row.VolumeSlider, Qt::LeftButton, {}, QPoint(10, 7));
        QCOMPARE(row.VolumeSlider->position(), 7);
        QCOMPARE(fake->Volume(), 26);

        // Pause is checked after a timer tick; stop then disables the position slider, hides the
        // title, clears the state picture and resets the time to 00:00:00.
        row.PlaySong->click();
        preview.PlayTimerTimer();
        QCOMPARE(fake->PlayMode(), int(platform::Paused));
        QCOMPARE(row.PlaySong->property("glyph").toString(), QStringLiteral(":/player/play.png"));
        row.stopPlay->click();
        QVERIFY(!row.PositionSlider->isEnabled());
        QVERIFY(row.SongTitle->isHidden());
        QVERIFY(row.PlayerState->pixmap().isNull());
        QCOMPARE(row.StaticText1->text(), QStringLiteral("00:00:00"));
    }

    // With a null audio component all six controls are disabled; QVERIFY2 names a failing control
    // by its objectName.
    void withoutAudioTheControlsAreDisabled() {
        OneSongList songs;
        tlcore::PreviewPlayer::Environment environment;
        environment.dbBusy = [] { return false; };
        environment.databaseBound = [] { return true; };
        environment.findSongFile =
            tlcore::PreviewPlayer::SearchNow([](const QString& location) { return location; });
        tlcore::PreviewPlayer preview(songs, environment);
        PlayerRow row;
        row.attach(&preview);
        preview.FormShow(nullptr, row.VolumeSlider->width());
        for (QWidget* control :
             {static_cast<QWidget*>(row.PlaySong), static_cast<QWidget*>(row.stopPlay),
              static_cast<QWidget*>(row.VolumeSlider), static_cast<QWidget*>(row.Image1),
              static_cast<QWidget*>(row.Image2), static_cast<QWidget*>(row.PositionSlider)})
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    }
};

// This file has a main of its own through QTEST_MAIN, apart from the combined runner.
QTEST_MAIN(PlayerRowTest)
#include "PlayerRowTest.moc"

// The song information dialog and the rating commands from the window, on
// the offscreen platform: what the dialog shows, what OK writes (database
// through the core, tags read back with TagLib), what Cancel, an empty
// title and a failed tag write leave alone, the star control, and the
// rating submenu's marks.
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/DbImageBuilder.h"
#include "tests/support/SilentMp3.h"

#include "app/window/SongListModel.h"
#include "core/LibrarySession.h"
#include "db/CatalogueReaders.h"
#include "tools/RatingStars.h"
#include "tools/TChangeInfoWin.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

using namespace guitest;
using tltools::RatingStars;
using Look = RatingStars::Look;

namespace {

// Song index 3 (id 24) gets this title. It is longer than the thirty characters the title editor
// accepts by typing.
const QString kLongTitle = QStringLiteral("A title of forty characters, all kept..");

// One song per file name, ids 21, 22, ...: titles "Song 21", ...; song 21
// has no album, artist, genre, comment or composer (the list shows "Unknow").
QByteArray Library(const QStringList& fileNames, const QList<int>& ratings) {
    // Song ids run 21, 22 and so on, in the order of fileNames. Each track's location points at
    // its name under F00.
    std::vector<dbtest::Track> tracks;
    std::vector<quint32> ids;
    for (int i = 0; i < fileNames.size(); ++i) {
        const quint32 id = quint32(21 + i);
        dbtest::Track track(id);
        track.Title(i == 3 ? kLongTitle : QStringLiteral("Song %1").arg(id))
            .FileType("MPEG audio file")
            .Location(":iPod_Control:Music:F00:" + fileNames[i])
            .FileSize(dbtest::SilentMp3().size())
            .Rating(quint8(ratings.value(i)));
        // i == 0 is left without these fields, so song 21 is the one the window lists with
        // "Unknow".
        if (i > 0) track.Artist("Band").Album("Album").Genre("Pop").Comment("c").Composer("Me");
        tracks.push_back(track);
        ids.push_back(id);
    }
    return dbtest::DbImageBuilder()
        .Tracks(tracks)
        .Playlists({dbtest::Playlist("iPod").Master().Items(ids)}, 2)
        .Build()
        .bytes;
}

std::vector<tldb::TSongInfo> ReadSongs(const QString& db) {
    tldb::DbResult<tldb::TrackList> tracks = tldb::ReadTrackList(db);
    // A failed read gives an empty vector. A caller's .at(n) then throws instead of reading a
    // song.
    return tracks ? std::move(tracks).value().songs : std::vector<tldb::TSongInfo>();
}

// The event is delivered synchronously, so the widget has handled it before the call returns. The
// same button is passed as both the button and the held buttons, and the point is widget-local (2,
// 2).
void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button = Qt::NoButton) {
    const QPointF at(2, 2);
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// One letter per star from 1 to kStarCount. For example, rating 60 with no hover gives "SSSuu".
QString LooksText(const RatingStars& stars) {
    QString text;
    for (int number = 1; number <= RatingStars::kStarCount; ++number) {
        const Look look = stars.look(number);
        text += look == Look::Set ? u'S' : look == Look::Preview ? u'P' : u'u';
    }
    return text;
}

}  // namespace

// init builds five songs with ratings 60, 0, 0, 0 and 50, and the master playlist "iPod". Silent
// MP3 bytes are written for songs 0 to 3. Song 4's file, EEEE.mp3, is never written.
class SongInfoDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TForm1> window_;
    QString root_, db_;
    // The index equals the row in the master list and id minus 21. The extensions vary in type and
    // letter case to exercise which rows offer tag saving.
    const QStringList files_{"AAAA.MP3", "BBBB.m4a", "CCCC.wav", "DDDD.mp3", "EEEE.mp3"};

    QString music(int song) const { return root_ + "/iPod_Control/Music/F00/" + files_[song]; }

    // Selects song `row` of the master playlist's list and opens the dialog.
    tltools::TChangeInfoWin* open(int row) {
        // The dialog opens for the current index, not the selection. It returns nullptr if N5 did
        // not show the dialog.
        window_->SongPlayList->setCurrentIndex(window_->songListModel()->index(row, 0));
        window_->menus().N5->trigger();
        tltools::TChangeInfoWin* dialog = window_->changeInfoWin();
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }

    bool okAndWaitForClose(tltools::TChangeInfoWin* dialog) {
        // The spy is created before the click, so a save that signals immediately is still
        // counted. wait() then returns at once.
        QSignalSpy saved(dialog, &tltools::TChangeInfoWin::songInfoSaved);
        dialog->Button1->click();
        return saved.wait(10000);
    }

private slots:
    void init() {
        env_ = std::make_unique<TestEnvironment>();
        root_ = env_->path("ipod");
        db_ = MakeDevice(root_, Library(files_, {60, 0, 0, 0, 50}));
        for (int song : {0, 1, 2, 3, 4}) {
            if (song != 4) WriteFile(music(song), dbtest::SilentMp3());
        }
        window_ = env_->makeWindow();
        QVERIFY(BindAndWait(*window_, *env_->world, root_));
        QVERIFY(SelectAndWait(*window_, "iPod"));
        QCOMPARE(window_->songListModel()->rowCount(), 5);
    }

    void cleanup() {
        // A dialog a test left open is closed before the window goes.
        if (window_ && window_->changeInfoWin()) window_->changeInfoWin()->close();
        window_.reset();
        env_.reset();
    }

    void starsFollowTheClicksHoverAndRestoreRules() {
        struct Step {
            const char* what;
            // A value of -1 sends no event and only checks the starting state. A value of 0 sends
            // a move to the background panel, and 1 to 5 sends the event to that star.
            int star;  // 0: the background panel
            QEvent::Type type;
            Qt::MouseButton button;
            const char* looks;  // S set, u unset, P preview
            int rating;
        };
        // Each step asserts the looks and the rating, which counts 20 per star: clicking star 4
        // gives 80 and clicking star 1 gives 20. A start of 50 is no whole number of stars, so
        // none is set and hovering previews nothing until a click sets a whole value.
        const struct {
            int start;
            std::vector<Step> steps;
        } cases[] = {
            {60,
             {{"opens with three", -1, QEvent::None, Qt::NoButton, "SSSuu", 60},
              {"hover 5 previews 4 and 5", 5, QEvent::MouseMove, Qt::NoButton, "SSSPP", 60},
              {"hover 2 changes nothing", 2, QEvent::MouseMove, Qt::NoButton, "SSSPP", 60},
              {"hover 4", 4, QEvent::MouseMove, Qt::NoButton, "SSSPu", 60},
              {"panel restores", 0, QEvent::MouseMove, Qt::NoButton, "SSSuu", 60},
              {"right click clears", 2, QEvent::MouseButtonPress, Qt::RightButton, "uuuuu", 0},
              {"click 4", 4, QEvent::MouseButtonPress, Qt::LeftButton, "SSSSu", 80}}},
            {50,
             {{"not whole stars", -1, QEvent::None, Qt::NoButton, "uuuuu", 50},
              {"hover does nothing", 3, QEvent::MouseMove, Qt::NoButton, "uuuuu", 50},
              {"click 1", 1, QEvent::MouseButtonPress, Qt::LeftButton, "Suuuu", 20},
              {"now hover previews", 3, QEvent::MouseMove, Qt::NoButton, "SPPuu", 20}}},
        };
        for (const auto& c : cases) {
            QWidget panel;
            // The panel owns the stars, and both are destroyed at the end of each case's
            // iteration.
            auto* stars = new RatingStars(&panel);
            stars->setRating(c.start);
            for (const Step& step : c.steps) {
                if (step.star > 0) SendMouse(stars->star(step.star), step.type, step.button);
                if (step.star == 0) stars->Panel1MouseMove();
                QCOMPARE(LooksText(*stars), QString::fromLatin1(step.looks));
                QCOMPARE(stars->rating(), step.rating);
            }
            // What each look shows.
            QCOMPARE(stars->star(1)->text(), QStringLiteral("\u2605"));
            QCOMPARE(stars->star(1)->palette().color(QPalette::WindowText), QColor(Qt::red));
            QCOMPARE(stars->star(5)->text(), QStringLiteral("\u2606"));
        }
        // From rating 0, hovering star 2 previews stars 1 and 2. Star 1 then takes the preview
        // colour and star 3 keeps the unset black.
        QWidget panel;
        RatingStars stars(&panel);
        stars.setRating(0);
        SendMouse(stars.star(2), QEvent::MouseMove);
        QCOMPARE(stars.star(1)->palette().color(QPalette::WindowText), QColor(0xFF, 0x00, 0xFF));
        QCOMPARE(stars.star(3)->palette().color(QPalette::WindowText), QColor(Qt::black));
    }

    void opensWithTheRowAndOffersTagsForAnExistingMp3Only() {
        const struct {
            int row;
            bool saveEnabled;
        } cases[] = {{0, true}, {1, false}, {2, false}, {3, true}, {4, false}};
        for (const auto& c : cases) {
            tltools::TChangeInfoWin* dialog = open(c.row);
            QVERIFY(dialog);
            QCOMPARE(dialog->saveID->isEnabled(), c.saveEnabled);
            QVERIFY(!dialog->saveID->isChecked());
            QCOMPARE(dialog->windowTitle(), c.row == 4 ? QString() : music(c.row));
            dialog->Button2->click();
            QVERIFY(!dialog->isVisible());
        }
        tltools::TChangeInfoWin* dialog = open(0);
        QCOMPARE(dialog->Edit2->text(), QStringLiteral("Song 21"));
        // The dialog shows the same "Unknow" placeholder as the list for the absent artist.
        QCOMPARE(dialog->Edit3->text(), QStringLiteral("Unknow"));
        // Entry 0 is empty, so a genre's combo index is its ID3v1 number plus one. Rock sits at
        // 18, which matches the genreNumber 17 checked in
        // okWritesTagsAndDatabaseAndLeavesUnknowOut.
        QCOMPARE(dialog->GenreComboBox->count(), 149);
        QCOMPARE(dialog->GenreComboBox->itemText(0), QString());
        QCOMPARE(dialog->GenreComboBox->itemText(18), QStringLiteral("Rock"));
        QCOMPARE(dialog->GenreComboBox->itemText(148), QStringLiteral("Synthpop"));
        QCOMPARE(dialog->SRating->rating(), 60);
        QCOMPARE(dialog->findChild<QLabel*>("StaticText2")->text(), QStringLiteral("E:Ablum :"));
        QCOMPARE(dialog->saveID->text(), QStringLiteral("E:Save ID3 Info"));
        QCOMPARE(dialog->Button2->text(), QStringLiteral("E:Cancel"));
        QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(dialog->isModal());
    }

    void okWritesTagsAndDatabaseAndLeavesUnknowOut() {
        tltools::TChangeInfoWin* dialog = open(0);
        QVERIFY(dialog);
        dialog->Edit2->setText(QStringLiteral("東京"));
        // The lower-case text is matched to the list entry "Rock" on OK, as the next check after
        // closing shows.
        dialog->GenreComboBox->setEditText("rock");
        dialog->saveID->setChecked(true);
        SendMouse(dialog->SRating->star(4), QEvent::MouseButtonPress, Qt::LeftButton);
        QVERIFY(okAndWaitForClose(dialog));
        QCOMPARE(dialog->GenreComboBox->currentText(), QStringLiteral("Rock"));

        const tldb::TSongInfo song = ReadSongs(db_).at(0);
        QCOMPARE(song.Title(), QStringLiteral("東京"));
        QCOMPARE(song.Genre(), QStringLiteral("Rock"));
        // "Unknow" is only a display value. It is not written to the database file or the tags,
        // and the raw byte checks below confirm that.
        QCOMPARE(song.Album(), QStringLiteral("Unknow"));  // still absent
        QCOMPARE(song.Rating, quint8(80));
        QCOMPARE(qint64(song.FileSize), QFileInfo(music(0)).size());
        QVERIFY(!ReadFile(db_).contains(QStringLiteral("Unknow").toUtf8()));
        QCOMPARE(SongColumn(*window_, 0).at(0), QStringLiteral("東京"));
        QCOMPARE(SongColumn(*window_, 3).at(0), QStringLiteral("Rock"));

        const QByteArray name = QFile::encodeName(music(0));
        // false skips reading audio properties; only the tags are examined.
        TagLib::MPEG::File file(name.constData(), false);
        QVERIFY(file.hasID3v2Tag() && file.hasID3v1Tag());
        QCOMPARE(file.ID3v2Tag()->header()->majorVersion(), 3u);
        QCOMPARE(QString::fromStdWString(file.ID3v2Tag()->title().toWString()),
                 QStringLiteral("東京"));
        QCOMPARE(QString::fromStdWString(file.ID3v2Tag()->genre().toWString()),
                 QStringLiteral("Rock"));
        QCOMPARE(file.ID3v1Tag()->genreNumber(), 17u);
        QVERIFY(file.ID3v2Tag()->album().isEmpty());
        QVERIFY(!ReadFile(music(0)).contains("Unknow"));
    }

    void okWithoutTagsKeepsTheFileAndAnUnknownGenreText() {
        const QByteArray musicBefore = ReadFile(music(3));
        tltools::TChangeInfoWin* dialog = open(3);
        // Without saveID the music file's bytes stay the same. A genre outside the list is stored
        // exactly as typed.
        dialog->GenreComboBox->setEditText("Chillwave");
        QVERIFY(okAndWaitForClose(dialog));
        const tldb::TSongInfo song = ReadSongs(db_).at(3);
        QCOMPARE(song.Genre(), QStringLiteral("Chillwave"));
        QCOMPARE(song.Title(), kLongTitle);  // opened and confirmed unchanged: whole
        QCOMPARE(song.Artist(), QStringLiteral("Band"));
        QCOMPARE(ReadFile(music(3)), musicBefore);
    }

    void typingStopsAtThirtyCharactersButALongTitleStaysWhole() {
        tltools::TChangeInfoWin* dialog = open(3);
        QCOMPARE(dialog->Edit2->text(), kLongTitle);
        dialog->Edit2->setFocus();
        // The cursor is put at the end of the 40-character title. Typing there inserts nothing,
        // while Backspace still removes a character.
        dialog->Edit2->end(false);
        QTest::keyClicks(dialog->Edit2, "xyz");
        QCOMPARE(dialog->Edit2->text(), kLongTitle);
        QTest::keyClick(dialog->Edit2, Qt::Key_Backspace);
        QCOMPARE(dialog->Edit2->text(), kLongTitle.chopped(1));
        dialog->Edit3->clear();
        // In an empty field, 35 keystrokes leave 30 characters. Memo1 keeps the same limit.
        QTest::keyClicks(dialog->Edit3, QString(35, u'a'));
        QCOMPARE(dialog->Edit3->text(), QString(30, u'a'));
        dialog->Memo1->clear();
        QTest::keyClicks(dialog->Memo1, QString(35, u'b'));
        QCOMPARE(dialog->Memo1->toPlainText(), QString(30, u'b'));
    }

    void cancelAndAnEmptyTitleWriteNothing() {
        const QByteArray before = ReadFile(db_);
        tltools::TChangeInfoWin* dialog = open(1);
        dialog->Edit2->setText("Changed");
        dialog->Button2->click();
        QVERIFY(!dialog->isVisible());
        dialog = open(1);
        dialog->Edit2->clear();
        // OK with an empty title shows the message and keeps the dialog open. The database and the
        // listed title stay unchanged.
        dialog->Button1->click();
        QTest::qWait(50);
        QCOMPARE(env_->dialogs.messages(), QStringList{"Song's Title isn't empty!"});
        QVERIFY(dialog->isVisible());
        QCOMPARE(ReadFile(db_), before);
        QCOMPARE(SongColumn(*window_, 0).at(1), QStringLiteral("Song 22"));
    }

    void aFailedTagWriteShowsOneMessageAndWritesNothing() {
        // With the file read-only the tag write fails. No database change is written, and the
        // music file is untouched.
        QVERIFY(QFile::setPermissions(music(0), QFileDevice::ReadOwner));
        const QByteArray dbBefore = ReadFile(db_);
        const QByteArray musicBefore = ReadFile(music(0));
        tltools::TChangeInfoWin* dialog = open(0);
        dialog->Edit2->setText("New");
        dialog->saveID->setChecked(true);
        dialog->Button1->click();
        // The failure is reported only after the save runs, so the test polls for the message
        // before counting it. The dialog stays open with OK enabled again.
        QVERIFY(QTest::qWaitFor([&] { return !env_->dialogs.messages().isEmpty(); }, 10000));
        QCOMPARE(env_->dialogs.messages().size(), 1);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->Button1->isEnabled());
        QCOMPARE(ReadFile(db_), dbBefore);
        QCOMPARE(ReadFile(music(0)), musicBefore);
    }

    void ratingSubmenuMarksAndSetsTheRating() {
        const tlapp::MainWindowMenus& menus = window_->menus();
        window_->SongPlayList->setCurrentIndex(window_->songListModel()->index(0, 0));
        window_->Rating1Click();
        // Stars[k] marks rating 20 × (k + 1): here 60 checks Stars[2], and triggering Stars[1]
        // writes 40.
        QVERIFY(menus.Stars[2]->isChecked());  // 60
        QVERIFY(TriggerAndWait(*window_, menus.Stars[1]));
        QCOMPARE(ReadSongs(db_).at(0).Rating, quint8(40));
        window_->Rating1Click();
        QVERIFY(menus.Stars[1]->isChecked());
        // Rated 50 by other software: the marks stay as they were.
        window_->SongPlayList->setCurrentIndex(window_->songListModel()->index(4, 0));
        window_->Rating1Click();
        // A rating of 50 matches no mark, so the check left from row 0 stays. None1 then writes 0.
        QVERIFY(menus.Stars[1]->isChecked());
        QVERIFY(TriggerAndWait(*window_, menus.None1));
        QCOMPARE(ReadSongs(db_).at(4).Rating, quint8(0));
        // The dialog reads the new rating from the catalogue.
        tltools::TChangeInfoWin* dialog = open(0);
        // The dialog shows 40, the rating set earlier in this test through Stars[1].
        QCOMPARE(dialog->SRating->rating(), 40);
    }
};

// Returns a new instance of this test object.
std::unique_ptr<QObject> MakeSongInfoDialogTest() {
    return std::make_unique<SongInfoDialogTest>();
}

#include "SongInfoDialogTest.moc"

// The five browse modes over one small library, the progress texts, and the
// refusals while a long operation runs.
#include "tests/gui/GuiTestSupport.h"

#include "app/window/SongListModel.h"
#include "tests/support/DbImageBuilder.h"

#include <QComboBox>

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>

using tlapp::SongListModel;

using namespace guitest;

// Each test binds its own window to a device holding the small library. The window starts in
// playlist mode, so a test picks another mode only when it needs one.
class BrowseModesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TForm1> window_;

private slots:
    void init() {
        env_ = std::make_unique<TestEnvironment>();
        MakeDevice(env_->path("ipod"), SmallLibrary());
        window_ = env_->makeWindow();
    }

    void cleanup() {
        window_.reset();
        env_.reset();
    }

    void playlistFillReportsEachPercentageInOrder() {
        // Created before binding so it records every status text of the first playlist fill.
        QSignalSpy status(window_.get(), &TForm1::statusTextChanged);
        QVERIFY(BindAndWait(*window_, *env_->world, env_->path("ipod")));
        QStringList texts;
        for (const QList<QVariant>& call : status)
            texts.append(call.first().toString());
        const QString loading = "E:Loading information, Please wait ...";
        // With three playlists each step is a third, truncated to 33, 66 and 100, and the status
        // is then cleared to an empty text.
        QCOMPARE(texts, QStringList({loading + "33%", loading + "66%", loading + "100%", ""}));
        QCOMPARE(window_->rootNode()->text(0), QString("E:iPod Playlists"));
    }

    // mode is the combo box index. root is the tree root's caption, groups are the root's children
    // in order, node is the child to select, and titles are the song list's first column after
    // selecting it.
    void eachModeGroupsAndListsItsSongs_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QStringList>("titles");
        // Rows follow the track order, also for a playlist in another order.
        QTest::newRow("playlist") << 0 << "E:iPod Playlists"
                                  << QStringList({"Empty", "Library", "Mix"}) << "Mix"
                                  << QStringList({"One", "Three"});
        QTest::newRow("empty playlist")
            << 0 << "E:iPod Playlists" << QStringList({"Empty", "Library", "Mix"}) << "Empty"
            << QStringList();
        // The songs' albums are "Blue" and "blue": both are grouped under the form met first.
        QTest::newRow("album, first form of a group")
            << 1 << "E:Ablum" << QStringList({"Blue", "Green", "Red"}) << "Blue"
            << QStringList({"One", "Two"});
        // "abc" sorts before "Ann" because case is ignored.
        QTest::newRow("artist ignoring case")
            << 2 << "E:Artist" << QStringList({"abc", "Ann", "Zed"}) << "abc"
            << QStringList({"One", "Two"});
        // Songs with no genre form a group with an empty caption, which sorts first.
        QTest::newRow("empty genre") << 3 << "E:Genre" << QStringList({"", "Pop", "Rock"}) << ""
                                     << QStringList({"Two", "Four"});
        // Here the grouping compares the exact text, so each file type string is its own group.
        QTest::newRow("file type exact")
            << 4 << "E:File Type" << QStringList({"MPEG audio file", "WAV audio file"})
            << "MPEG audio file" << QStringList({"One", "Three"});
    }

    void eachModeGroupsAndListsItsSongs() {
        QFETCH(int, mode);
        QFETCH(QString, root);
        QFETCH(QStringList, groups);
        QFETCH(QString, node);
        QFETCH(QStringList, titles);
        QVERIFY(BindAndWait(*window_, *env_->world, env_->path("ipod")));
        // Playlist mode is what binding shows, so mode 0 needs no pick.
        if (mode != 0) QVERIFY(PickModeAndWait(*window_, mode));
        QCOMPARE(window_->rootNode()->text(0), root);
        QCOMPARE(ChildTexts(*window_), groups);
        QVERIFY(SelectAndWait(*window_, node));
        QCOMPARE(SongColumn(*window_, 0), titles);
        QCOMPARE(window_->ComboBox1->currentIndex(), mode);
        // An empty TmpMsg means no fill reported a problem.
        QVERIFY(window_->TmpMsg->text().isEmpty());
    }

    void rowsCarryTheColumnsOtherCommandsRead() {
        QVERIFY(BindAndWait(*window_, *env_->world, env_->path("ipod")));
        QVERIFY(SelectAndWait(*window_, "Library"));
        // The id and path columns carry data that other commands read. The path keeps the device's
        // colon-separated form.
        QCOMPARE(SongColumn(*window_, SongListModel::SongIdColumn),
                 QStringList({"11", "12", "13", "14"}));
        QCOMPARE(SongColumn(*window_, SongListModel::FilePathColumn).first(),
                 QString(":iPod_Control:Music:F01:T11.mp3"));
        // The album column shows each song's own spelling, even though album mode merges "Blue"
        // and "blue".
        QCOMPARE(SongColumn(*window_, 1), QStringList({"Blue", "blue", "Red", "Green"}));
        QCOMPARE(window_->SongPlayList->model()->headerData(1, Qt::Horizontal).toString(),
                 QString("E:Ablum"));
        QCOMPARE(window_->SongPlayList->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(window_->SongPlayList->selectionBehavior(), QAbstractItemView::SelectRows);
        // Selecting the root lists nothing.
        window_->TreeView1->setCurrentItem(window_->rootNode());
        QCOMPARE(window_->SongPlayList->model()->rowCount(), 0);
    }

    // Choosing the mode already shown starts no fill: the window stays idle and Mix's two rows
    // remain listed.
    void pickingTheShownModeStartsNoFill() {
        QVERIFY(BindAndWait(*window_, *env_->world, env_->path("ipod")));
        QVERIFY(SelectAndWait(*window_, "Mix"));
        window_->ComboBox1Select(0);
        QVERIFY(!window_->DbBusy);
        QCOMPARE(window_->SongPlayList->model()->rowCount(), 2);
    }

    void typingIntoTheModeBoxPutsTheModeBack() {
        QVERIFY(BindAndWait(*window_, *env_->world, env_->path("ipod")));
        QVERIFY(PickModeAndWait(*window_, 2));
        QTest::keyClicks(window_->ComboBox1->lineEdit(), "x");
        // Typed text is discarded, and the box shows the current mode's caption again.
        QCOMPARE(window_->ComboBox1->currentText(), QString("E:Artist"));
    }

    // While busy, a tree selection snaps back to Mix, a mode pick does not change the root, and
    // the song list ends with no rows. The 50 ms wait gives any queued work time to appear. Once
    // idle, selecting Library lists its four songs.
    void busyRefusesSelectionModeAndListing() {
        QVERIFY(BindAndWait(*window_, *env_->world, env_->path("ipod")));
        QVERIFY(SelectAndWait(*window_, "Mix"));
        window_->DbBusy = true;
        window_->TreeView1->setCurrentItem(ChildNamed(*window_, "Library"));
        QCOMPARE(window_->TreeView1->currentItem()->text(0), QString("Mix"));
        window_->ComboBox1->setCurrentIndex(2);
        window_->ComboBox1Select(2);
        window_->RefreshSonginfo();
        QTest::qWait(50);
        QCOMPARE(window_->rootNode()->text(0), QString("E:iPod Playlists"));
        QCOMPARE(window_->SongPlayList->model()->rowCount(), 0);
        window_->DbBusy = false;
        QVERIFY(SelectAndWait(*window_, "Library"));
        QCOMPARE(window_->SongPlayList->model()->rowCount(), 4);
    }

    // A large fill sends each whole percentage once, rising, ending at 100:
    // at most 101 progress events, however many songs there are.
    void progressIsSentOncePerPercentInOrder() {
        const QString root = env_->path("big");
        // 3000 songs, so percentages computed per song would repeat many times if each were sent.
        MakeDevice(root, dbtest::BuildSyntheticDatabase(3000));
        QVERIFY(BindAndWait(*window_, *env_->world, root));
        // Created after binding, so only the artist fill and the song listing that follow are
        // recorded.
        QSignalSpy status(window_.get(), &TForm1::statusTextChanged);
        QVERIFY(PickModeAndWait(*window_, 2));
        // value(0) yields an empty string instead of failing if the tree had no children.
        QVERIFY(SelectAndWait(*window_, ChildTexts(*window_).value(0)));
        // The first prefix belongs to the tree fill, the second to the song listing.
        for (const QString& prefix : {QString("E:Loading information, Please wait ..."),
                                      QString("E:Loading songs information, Please wait ...")}) {
            QList<int> percentages;
            for (const QList<QVariant>& call : std::as_const(status)) {
                const QString text = call.first().toString();
                if (text.startsWith(prefix) && text.endsWith('%'))
                    percentages.append(text.mid(prefix.size()).chopped(1).toInt());
            }
            // Whole percentages run from 0 to 100, so at most 101 distinct values can be sent.
            QVERIFY2(!percentages.isEmpty() && percentages.size() <= 101, qPrintable(prefix));
            QVERIFY(std::is_sorted(percentages.begin(), percentages.end()));
            // Sorted order plus no equal neighbours means the values strictly rise, so each
            // percentage appears at most once.
            QVERIFY(std::adjacent_find(percentages.begin(), percentages.end()) ==
                    percentages.end());
            QCOMPARE(percentages.last(), 100);
        }
        QVERIFY(window_->SongPlayList->model()->rowCount() > 0);
    }

    // Controls the fill disables come back at its end.
    void aFillDisablesTheModeBoxUntilItEnds() {
        QVERIFY(BindAndWait(*window_, *env_->world, env_->path("ipod")));
        QSignalSpy filled(window_.get(), &TForm1::treeFillFinished);
        // Setting the index and then calling the handler repeats what a user's pick does, and
        // starts a genre fill.
        window_->ComboBox1->setCurrentIndex(3);
        window_->ComboBox1Select(3);
        QVERIFY(!window_->ComboBox1->isEnabled());
        QVERIFY(!window_->Panel2->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(filled.count() == 1, 10000);
        QVERIFY(window_->ComboBox1->isEnabled());
        QVERIFY(window_->Panel2->isEnabled());
        QVERIFY(!window_->DbBusy);
    }
};

// Returns the test as a plain QObject, so the runner can execute it without seeing the class.
std::unique_ptr<QObject> MakeBrowseModesTest() {
    return std::make_unique<BrowseModesTest>();
}

#include "BrowseModesTest.moc"

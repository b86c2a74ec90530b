// The tree's and the song list's context menus and the song list's keys, on
// the offscreen platform: the menus are received through the window's
// popup seam instead of being shown, so the entries each one shows can be
// read without a display.
#include "tests/gui/GuiTestSupport.h"

#include "app/window/SongListModel.h"
#include "tools/TChangeInfoWin.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace guitest;
using tlapp::MainWindowMenus;

namespace {

// The design names of the entries a menu shows, in menu order.
QStringList VisibleEntries(const QMenu* menu) {
    // A submenu appears as its menu action, so it is named by the submenu's objectName. Hidden
    // actions are skipped, so the list shows what the user would see.
    QStringList names;
    for (const QAction* action : menu->actions()) {
        if (!action->isVisible()) continue;
        names.append(action->menu() ? action->menu()->objectName() : action->objectName());
    }
    return names;
}

// Unlike VisibleEntries, this includes hidden actions and reads their display texts.
QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions.append(action->text());
    return captions;
}

// sendEvent delivers the press synchronously, so the menu has already been recorded when the call
// returns. at is in viewport coordinates, and the global position is derived from it.
void RightPress(QWidget* viewport, QPoint at) {
    QMouseEvent event(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

}  // namespace

// Each test shows a resized window whose popup seam records menus instead of opening them. The
// tests then read which entries each menu left visible, or which actions a key or entry triggered.
class ContextMenusTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TForm1> window_;
    // Menus in the order the window asked to pop them up. The pointers belong to the window's
    // menus.
    QList<QMenu*> opened_;

    void selectRows(const QList<int>& rows) { SelectSongRows(*window_, rows); }

    // Sorted so the comparison does not depend on the order in which rows were selected.
    QList<int> selectedRows() const {
        QList<int> rows;
        for (const QModelIndex& index : window_->SongPlayList->selectionModel()->selectedRows())
            rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Centre of the row's first cell, in viewport coordinates, so it can be passed straight to
    // RightPress.
    QPoint rowCentre(int row) const {
        return window_->SongPlayList->visualRect(window_->songListModel()->index(row, 0)).center();
    }

    void bindAndList(const QString& node) {
        QVERIFY(BindAndWait(*window_, *env_->world, env_->path("ipod")));
        QVERIFY(SelectAndWait(*window_, node));
    }

private slots:
    void init() {
        env_ = std::make_unique<TestEnvironment>();
        MakeDevice(env_->path("ipod"), SmallLibrary());
        opened_.clear();
        // Each popup request is appended to opened_ and nothing is shown, so the tests run without
        // a display.
        env_->popupMenu = [this](QMenu* menu, const QPoint&) { opened_.append(menu); };
        window_ = env_->makeWindow();
        // Shown at a fixed size so the views have real geometry for visualRect and indexAt.
        window_->resize(800, 500);
        window_->show();
    }

    void cleanup() {
        // The song info window opened by F2 is closed before the main window is destroyed.
        if (window_ && window_->changeInfoWin()) window_->changeInfoWin()->close();
        window_.reset();
        env_.reset();
    }

    // Tree entries depend on the selected node and mode. Song entries depend on how many rows are
    // selected and on whether the node is the master playlist. addTo lists the captions of the
    // add-to submenu.
    void menusShowTheEntriesTheirPlaceAllows_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("node");  // empty: the root
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("treeEntries");
        QTest::addColumn<QStringList>("songEntries");
        QTest::addColumn<QStringList>("addTo");

        const QStringList allTree{"ADD1", "DelPlayListName1", "NewSmartPlaylist2", "NewPlaylist1",
                                  "ModifPlaylistName"};
        const QStringList allSong{"PlayMp3Song", "addSongs1", "CopyTodisk", "SongIDToPlaylist1",
                                  "ChangeInfo1", "Rating1",   "DelSongs1"};
        const QStringList alwaysSong{"PlayMp3Song", "addSongs1", "CopyTodisk", "DelSongs1"};
        const QStringList ordinary{"Mix", "Empty"};
        const QStringList noAddTo{"PlayMp3Song", "addSongs1", "CopyTodisk",
                                  "ChangeInfo1", "Rating1",   "DelSongs1"};
        const QStringList manyRows{"PlayMp3Song", "addSongs1", "CopyTodisk", "SongIDToPlaylist1",
                                   "DelSongs1"};

        // The master playlist with one row shows every entry. The add-to submenu offers the two
        // ordinary playlists.
        QTest::newRow("master playlist, one row")
            << 0 << "Library" << QList<int>{1} << allTree << allSong << ordinary;
        // With two rows, song info and rating are hidden.
        QTest::newRow("master playlist, two rows")
            << 0 << "Library" << QList<int>{0, 2} << allTree << manyRows << ordinary;
        // With no row only the four entries that are always shown remain.
        QTest::newRow("master playlist, no row")
            << 0 << "Library" << QList<int>{} << allTree << alwaysSong << QStringList{};
        // In an ordinary playlist the add-to submenu is hidden, and with two rows song info and
        // rating go too.
        QTest::newRow("ordinary playlist, one row")
            << 0 << "Mix" << QList<int>{0} << allTree << noAddTo << QStringList{};
        QTest::newRow("ordinary playlist, two rows")
            << 0 << "Mix" << QList<int>{0, 1} << allTree << alwaysSong << QStringList{};
        // The root offers no delete or rename.
        QTest::newRow("root selected")
            << 0 << "" << QList<int>{} << QStringList{"ADD1", "NewSmartPlaylist2", "NewPlaylist1"}
            << alwaysSong << QStringList{};
        // In the other modes the tree menu offers only adding and the smart playlist entry. The
        // song menu is as full as for the master playlist.
        QTest::newRow("album, one row")
            << 1 << "Blue" << QList<int>{0} << QStringList{"ADD1", "NewSmartPlaylist2"} << allSong
            << ordinary;
        QTest::newRow("genre, no row")
            << 3 << "Rock" << QList<int>{} << QStringList{"ADD1", "NewSmartPlaylist2"} << alwaysSong
            << QStringList{};
    }

    void menusShowTheEntriesTheirPlaceAllows() {
        QFETCH(int, mode);
        QFETCH(QString, node);
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, treeEntries);
        QFETCH(QStringList, songEntries);
        QFETCH(QStringList, addTo);
        QVERIFY(BindAndWait(*window_, *env_->world, env_->path("ipod")));
        if (mode != 0) QVERIFY(PickModeAndWait(*window_, mode));
        if (node.isEmpty()) {
            window_->TreeView1->setCurrentItem(window_->rootNode());
        } else {
            QVERIFY(SelectAndWait(*window_, node));
        }
        selectRows(rows);
        QTreeWidgetItem* selected = window_->TreeView1->currentItem();

        // A right press on another node opens the tree's menu for the node
        // already selected.
        QTreeWidgetItem* other = window_->rootNode()->child(window_->rootNode()->childCount() - 1);
        RightPress(window_->TreeView1->viewport(),
                   window_->TreeView1->visualItemRect(other).center());
        QCOMPARE(opened_, QList<QMenu*>{window_->menus().PopupMenu1});
        QCOMPARE(window_->TreeView1->currentItem(), selected);
        QCOMPARE(VisibleEntries(window_->menus().PopupMenu1), treeEntries);

        // A press over the list's empty space keeps the rows selected.
        const QPoint belowRows(5, window_->SongPlayList->viewport()->height() - 3);
        QVERIFY(!window_->SongPlayList->indexAt(belowRows).isValid());
        RightPress(window_->SongPlayList->viewport(), belowRows);
        QCOMPARE(opened_.size(), 2);
        QCOMPARE(opened_.last(), window_->menus().PopupMenu2);
        QCOMPARE(VisibleEntries(window_->menus().PopupMenu2), songEntries);
        // Captions are compared only for rows that expect the submenu to be offered.
        if (!addTo.isEmpty()) QCOMPARE(Captions(window_->menus().SongIDToPlaylist1), addTo);
    }

    // After an ordinary playlist has been listed, the add-to submenu in album mode still offers
    // both ordinary playlists.
    void addToIsOfferedInOtherModesAfterAnOrdinaryPlaylist() {
        bindAndList("Mix");
        QVERIFY(PickModeAndWait(*window_, 1));
        QVERIFY(SelectAndWait(*window_, "Blue"));
        selectRows({0});
        window_->PopupMenu2Popup();
        QVERIFY(window_->menus().SongIDToPlaylist1->menuAction()->isVisible());
        QCOMPARE(Captions(window_->menus().SongIDToPlaylist1), QStringList({"Mix", "Empty"}));
    }

    // Two openings still give two captions, not four, so the submenu is cleared before it is
    // filled. Each entry's data holds the playlist name.
    void addToIsRebuiltAtEveryOpening() {
        bindAndList("Library");
        selectRows({0});
        for (int opening = 0; opening < 2; ++opening) {
            window_->SongPlayListMouseDown();
            QCOMPARE(Captions(window_->menus().SongIDToPlaylist1), QStringList({"Mix", "Empty"}));
        }
        QCOMPARE(window_->menus().SongIDToPlaylist1->actions().first()->data().toString(),
                 QString("Mix"));
    }

    void rightPressInTheListSelectsItsRowThenOpensTheMenu() {
        bindAndList("Library");
        selectRows({0});
        RightPress(window_->SongPlayList->viewport(), rowCentre(2));
        // A right press on an unselected row replaces the selection with that row, so song info is
        // offered.
        QCOMPARE(selectedRows(), QList<int>({2}));
        QCOMPARE(opened_, QList<QMenu*>{window_->menus().PopupMenu2});
        QVERIFY(window_->menus().ChangeInfo1->isVisible());

        // On a row among several selected, the selection stays.
        selectRows({1, 3});
        RightPress(window_->SongPlayList->viewport(), rowCentre(3));
        QCOMPARE(selectedRows(), QList<int>({1, 3}));
        // A second menu was opened, while the earlier selection of two rows was kept.
        QCOMPARE(opened_.size(), 2);
        QVERIFY(!window_->menus().ChangeInfo1->isVisible());
        QVERIFY(!window_->menus().Rating1->menuAction()->isVisible());
    }

    // Neither view opens a menu before binding. After binding, neither opens one while DbBusy is
    // set.
    void noMenuOpensWithoutADatabaseOrWhileBusy() {
        RightPress(window_->TreeView1->viewport(), QPoint(5, 5));
        RightPress(window_->SongPlayList->viewport(), QPoint(5, 5));
        QVERIFY(opened_.isEmpty());
        bindAndList("Library");
        window_->DbBusy = true;
        RightPress(window_->TreeView1->viewport(), QPoint(5, 5));
        RightPress(window_->SongPlayList->viewport(), rowCentre(0));
        window_->DbBusy = false;
        QVERIFY(opened_.isEmpty());
    }

    void ctrlASelectsEveryRowWithCtrlAlone() {
        // Ctrl alone selects all four rows of Library. Adding Shift or Alt, being busy, or listing
        // the empty playlist selects nothing.
        const struct {
            const char* node;
            Qt::KeyboardModifiers modifiers;
            bool busy;
            int selected;
        } cases[] = {
            {"Library", Qt::ControlModifier, false, 4},
            {"Library", Qt::ControlModifier | Qt::ShiftModifier, false, 0},
            {"Library", Qt::ControlModifier | Qt::AltModifier, false, 0},
            {"Library", Qt::ControlModifier, true, 0},
            {"Empty", Qt::ControlModifier, false, 0},
        };
        bindAndList("Library");
        for (const auto& c : cases) {
            // The node is selected again only when it differs, which avoids a refill on every
            // case.
            if (window_->TreeView1->currentItem()->text(0) != c.node)
                QVERIFY(SelectAndWait(*window_, c.node));
            // Cleared first so each case's count comes from the key alone.
            selectRows({});
            window_->DbBusy = c.busy;
            QTest::keyClick(window_->SongPlayList, Qt::Key_A, c.modifiers);
            window_->DbBusy = false;
            QCOMPARE(selectedRows().size(), c.selected);
        }
    }

    // Each main menu entry that leads on clicks its target only where the
    // entry's own conditions hold; the targets' handlers are cut off here, so
    // only the click itself is seen.
    void mainMenuEntriesClickTheirTargets_data() {
        QTest::addColumn<bool>("bound");
        // A null node skips selection, while an empty node selects the root.
        QTest::addColumn<QString>("node");  // null: nothing selected; empty: the root
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("clicked");

        // Without a database, song info, copy to disk, adding songs and the smart playlist entry
        // still click through.
        QTest::newRow("no database")
            << false << QString() << QList<int>{}
            << QStringList{"ChangeInfo1", "CopyTodisk", "ADD1", "NewSmartPlaylist1"};
        // With nothing selected, the first add entry and new playlist are added to what is
        // clicked.
        QTest::newRow("nothing selected")
            << true << QString() << QList<int>{}
            << QStringList{"ADD1",         "ChangeInfo1", "CopyTodisk",
                           "NewPlaylist1", "ADD1",        "NewSmartPlaylist1"};
        // With the root selected, delete playlist and rename are added.
        QTest::newRow("root selected")
            << true << "" << QList<int>{}
            << QStringList{"ADD1",         "ChangeInfo1",      "CopyTodisk",
                           "NewPlaylist1", "DelPlayListName1", "ModifPlaylistName",
                           "ADD1",         "NewSmartPlaylist1"};
        const QStringList withRow{"ADD1",
                                  "DelSongs1",
                                  "ChangeInfo1",
                                  "CopyTodisk",
                                  "NewPlaylist1",
                                  "DelPlayListName1",
                                  "ModifPlaylistName",
                                  "ADD1",
                                  "NewSmartPlaylist1"};
        QTest::newRow("playlist and a row selected")
            << true << "Library" << QList<int>{2} << withRow;
    }

    void mainMenuEntriesClickTheirTargets() {
        QFETCH(bool, bound);
        QFETCH(QString, node);
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, clicked);
        if (bound) QVERIFY(BindAndWait(*window_, *env_->world, env_->path("ipod")));
        if (!node.isNull()) {
            if (node.isEmpty()) {
                window_->TreeView1->setCurrentItem(window_->rootNode());
            } else {
                QVERIFY(SelectAndWait(*window_, node));
            }
        }
        selectRows(rows);
        const MainWindowMenus& m = window_->menus();
        const QList<QAction*> targets{
            m.ADD1,         m.DelSongs1,        m.ChangeInfo1,       m.CopyTodisk,
            m.NewPlaylist1, m.DelPlayListName1, m.ModifPlaylistName, m.NewSmartPlaylist1};
        QStringList seen;
        for (QAction* target : targets) {
            // The real handlers are removed, so a trigger only records the target's name.
            QObject::disconnect(target, &QAction::triggered, nullptr, nullptr);
            connect(target, &QAction::triggered, this,
                    [&seen, target] { seen.append(target->objectName()); });
        }
        // The context menus' entries that repeat another one, last.
        for (QAction* entry :
             {m.N1, m.N2, m.N5, m.CopyTo1, m.N3, m.N4, m.Rename1, m.addSongs1, m.NewSmartPlaylist2})
            entry->trigger();
        QCOMPARE(seen, clicked);
    }

    // Each of the three entries only shows its message. The database file and the tree are
    // unchanged afterwards.
    void placeholdersShowTheirMessageOnly() {
        QVERIFY(BindAndWait(*window_, *env_->world, env_->path("ipod")));
        const QByteArray before = ReadFile(env_->path("ipod/iPod_Control/iTunes/iTunesDB"));
        const MainWindowMenus& m = window_->menus();
        for (QAction* entry : {m.iPodPhoto1, m.NewSmartPlaylist1, m.NewSmartPlaylist2}) {
            // Cleared for each entry, so each must show exactly one message.
            env_->dialogs.clear();
            entry->trigger();
            QCOMPARE(env_->dialogs.messages(), QStringList{"E:Your Donate,It will be there!"});
        }
        QCOMPARE(ReadFile(env_->path("ipod/iPod_Control/iTunes/iTunesDB")), before);
        QCOMPARE(ChildTexts(*window_), QStringList({"Empty", "Library", "Mix"}));
    }

    // The tree's keys act on release, never while busy or while a caption is
    // being edited (a release leaking out of the editor).
    void treeKeysOnRelease_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("node");  // null: nothing selected; empty: the root
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("clicked");

        // For each key, rows cover a playlist, the root, nothing selected, busy, editing, no
        // database, and a press without a release.
        for (const auto& [key, target] : {std::pair{int(Qt::Key_Delete), "DelPlayListName1"},
                                          std::pair{int(Qt::Key_F2), "ModifPlaylistName"}}) {
            const QByteArray name = target;
            QTest::newRow(name + ", playlist") << key << "Mix"
                                               << "" << QStringList{target};
            QTest::newRow(name + ", root") << key << ""
                                           << "" << QStringList{target};
            QTest::newRow(name + ", nothing selected") << key << QString() << "" << QStringList{};
            QTest::newRow(name + ", busy") << key << "Mix"
                                           << "busy" << QStringList{};
            QTest::newRow(name + ", editing") << key << "Mix"
                                              << "editing" << QStringList{};
            QTest::newRow(name + ", no database") << key << ""
                                                  << "unbound" << QStringList{};
            // A press alone triggers nothing, because the keys act on release.
            QTest::newRow(name + ", pressed only") << key << "Mix"
                                                   << "press" << QStringList{};
        }
        // Any other key triggers neither target.
        QTest::newRow("other key") << int(Qt::Key_Insert) << "Mix"
                                   << "" << QStringList{};
    }

    void treeKeysOnRelease() {
        QFETCH(int, key);
        QFETCH(QString, node);
        QFETCH(QString, state);
        QFETCH(QStringList, clicked);
        if (state != "unbound") QVERIFY(BindAndWait(*window_, *env_->world, env_->path("ipod")));
        if (!node.isNull()) {
            if (node.isEmpty()) {
                window_->TreeView1->setCurrentItem(window_->rootNode());
            } else {
                QVERIFY(SelectAndWait(*window_, node));
            }
        }
        if (state == "editing") {
            // Starts editing the selected caption. An editor inside the tree proves editing began.
            window_->ModifPlaylistNameClick();
            QVERIFY(window_->TreeView1->findChild<QLineEdit*>());
        }
        const MainWindowMenus& m = window_->menus();
        QStringList seen;
        for (QAction* target : {m.DelPlayListName1, m.ModifPlaylistName}) {
            QObject::disconnect(target, &QAction::triggered, nullptr, nullptr);
            connect(target, &QAction::triggered, this,
                    [&seen, target] { seen.append(target->objectName()); });
        }
        // Busy only for the busy case, and cleared after the key so later steps and cleanup see an
        // idle window.
        window_->DbBusy = state == "busy";
        if (state == "press") {
            QTest::keyPress(window_->TreeView1, Qt::Key(key));
        } else {
            QTest::keyRelease(window_->TreeView1, Qt::Key(key));
        }
        window_->DbBusy = false;
        QCOMPARE(seen, clicked);
    }

    // F2 with two rows opens no song info window. With exactly one row it opens and shows it.
    void f2OpensSongInfoForOneRowOnly() {
        bindAndList("Library");
        selectRows({0, 1});
        QTest::keyClick(window_->SongPlayList, Qt::Key_F2);
        QVERIFY(!window_->changeInfoWin());
        selectRows({1});
        QTest::keyClick(window_->SongPlayList, Qt::Key_F2);
        QVERIFY(window_->changeInfoWin());
        QVERIFY(window_->changeInfoWin()->isVisible());
    }
};

// Returns the test as a plain QObject, so the runner can execute it without seeing the class.
std::unique_ptr<QObject> MakeContextMenusTest() {
    return std::make_unique<ContextMenusTest>();
}

#include "ContextMenusTest.moc"

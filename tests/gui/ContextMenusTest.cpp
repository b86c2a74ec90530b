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
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace guitest;

namespace {

// The design names of the entries a menu shows, in menu order.
QStringList VisibleEntries(const QMenu* menu) {
    QStringList names;
    for (const QAction* action : menu->actions()) {
        if (!action->isVisible()) continue;
        names.append(action->menu() ? action->menu()->objectName() : action->objectName());
    }
    return names;
}

QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions.append(action->text());
    return captions;
}

void RightPress(QWidget* viewport, QPoint at) {
    QMouseEvent event(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

}  // namespace

class ContextMenusTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TForm1> window_;
    QList<QMenu*> opened_;

    void selectRows(const QList<int>& rows) {
        QItemSelectionModel* selection = window_->SongPlayList->selectionModel();
        selection->clearSelection();
        for (int row : rows) {
            selection->select(window_->songListModel()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    QList<int> selectedRows() const {
        QList<int> rows;
        for (const QModelIndex& index : window_->SongPlayList->selectionModel()->selectedRows())
            rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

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
        env_->popupMenu = [this](QMenu* menu, const QPoint&) { opened_.append(menu); };
        window_ = env_->makeWindow();
        window_->resize(800, 500);
        window_->show();
    }

    void cleanup() {
        if (window_ && window_->changeInfoWin()) window_->changeInfoWin()->close();
        window_.reset();
        env_.reset();
    }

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

        QTest::newRow("master playlist, one row")
            << 0 << "Library" << QList<int>{1} << allTree << allSong << ordinary;
        QTest::newRow("master playlist, two rows")
            << 0 << "Library" << QList<int>{0, 2} << allTree << manyRows << ordinary;
        QTest::newRow("master playlist, no row")
            << 0 << "Library" << QList<int>{} << allTree << alwaysSong << QStringList{};
        QTest::newRow("ordinary playlist, one row")
            << 0 << "Mix" << QList<int>{0} << allTree << noAddTo << QStringList{};
        QTest::newRow("ordinary playlist, two rows")
            << 0 << "Mix" << QList<int>{0, 1} << allTree << alwaysSong << QStringList{};
        QTest::newRow("root selected")
            << 0 << "" << QList<int>{} << QStringList{"ADD1", "NewSmartPlaylist2", "NewPlaylist1"}
            << alwaysSong << QStringList{};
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
        if (!addTo.isEmpty()) QCOMPARE(Captions(window_->menus().SongIDToPlaylist1), addTo);
    }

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
        QCOMPARE(selectedRows(), QList<int>({2}));
        QCOMPARE(opened_, QList<QMenu*>{window_->menus().PopupMenu2});
        QVERIFY(window_->menus().ChangeInfo1->isVisible());

        // On a row among several selected, the selection stays.
        selectRows({1, 3});
        RightPress(window_->SongPlayList->viewport(), rowCentre(3));
        QCOMPARE(selectedRows(), QList<int>({1, 3}));
        QCOMPARE(opened_.size(), 2);
        QVERIFY(!window_->menus().ChangeInfo1->isVisible());
        QVERIFY(!window_->menus().Rating1->menuAction()->isVisible());
    }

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
            if (window_->TreeView1->currentItem()->text(0) != c.node)
                QVERIFY(SelectAndWait(*window_, c.node));
            selectRows({});
            window_->DbBusy = c.busy;
            QTest::keyClick(window_->SongPlayList, Qt::Key_A, c.modifiers);
            window_->DbBusy = false;
            QCOMPARE(selectedRows().size(), c.selected);
        }
    }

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

std::unique_ptr<QObject> MakeContextMenusTest() {
    return std::make_unique<ContextMenusTest>();
}

#include "ContextMenusTest.moc"

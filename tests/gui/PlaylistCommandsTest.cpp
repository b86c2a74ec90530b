// The playlist commands from the window, on the offscreen platform: a new
// playlist selected and opened for its name, renaming in the tree with its
// refusals, deleting the playlist listed, and "Add to" writing the selected
// songs. Each is checked in the file itself and in what the window shows.
#include "tests/gui/GuiTestSupport.h"

#include "app/window/SongListModel.h"
#include "core/LibrarySession.h"
#include "db/CatalogueReaders.h"
#include "tests/support/DbImageBuilder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace guitest;

namespace {

QLineEdit* OpenEditor(const TForm1& window) {
    QLineEdit* editor = window.TreeView1->findChild<QLineEdit*>();
    return editor != nullptr && editor->isVisible() ? editor : nullptr;
}

}  // namespace

class PlaylistCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TForm1> window_;
    QString db_;

    QStringList fileTitles() const {
        const auto titles = tldb::ReadPlaylistTitles(db_);
        return titles ? titles->all : QStringList{QStringLiteral("<unreadable>")};
    }

    QStringList fileItems(const QString& title) const {
        const auto items = tldb::ReadPlaylistItems(db_, title);
        return items ? items->trackIds : QStringList{QStringLiteral("<unreadable>")};
    }

    void selectRows(const QList<int>& rows) { SelectSongRows(*window_, rows); }

    // Types `text` into the open caption editor and confirms it with Enter.
    static void confirm(QLineEdit* editor, const QString& text) {
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    bool waitForCommand(QSignalSpy& finished) {
        return QTest::qWaitFor([&] { return finished.count() > 0; }, 10000);
    }

private slots:
    void init() {
        env_ = std::make_unique<TestEnvironment>();
        db_ = MakeDevice(env_->path("ipod"), SmallLibrary());
        window_ = env_->makeWindow();
        window_->resize(800, 500);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QVERIFY(BindAndWait(*window_, *env_->world, env_->path("ipod")));
    }

    void cleanup() {
        window_.reset();
        env_.reset();
    }

    // The main menu's "New": the playlist is written, the tree lists the
    // titles in file order with the new one selected and its caption open;
    // the name typed there renames it.
    void newPlaylistIsSelectedAndOpenForItsName() {
        QVERIFY(SelectAndWait(*window_, "Library"));
        QSignalSpy finished(window_.get(), &TForm1::commandFinished);
        QSignalSpy listed(window_.get(), &TForm1::songListFillFinished);
        window_->menus().N3->trigger();
        QVERIFY(waitForCommand(finished));
        QCOMPARE(fileTitles(), QStringList({"Library", "Mix", "Empty", "NewiPod0"}));
        QCOMPARE(window_->catalogue().PlaylistNames, fileTitles());
        QCOMPARE(ChildTexts(*window_), fileTitles());
        QCOMPARE(window_->TreeView1->currentItem()->text(0), QString("NewiPod0"));
        QCOMPARE(window_->TreeView1->selectedItems(),
                 QList<QTreeWidgetItem*>{window_->TreeView1->currentItem()});
        QLineEdit* editor = OpenEditor(*window_);
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("NewiPod0"));
        // Its songs (none) are listed meanwhile; the editor stays open.
        QVERIFY(QTest::qWaitFor([&] { return listed.count() > 0; }, 10000));
        QCOMPARE(window_->songListModel()->rowCount(), 0);
        QCOMPARE(OpenEditor(*window_), editor);

        finished.clear();
        confirm(editor, "Road Trip");
        QVERIFY(waitForCommand(finished));
        QCOMPARE(fileTitles(), QStringList({"Library", "Mix", "Empty", "Road Trip"}));
        QCOMPARE(window_->catalogue().PlaylistNames, fileTitles());
        QCOMPARE(window_->TreeView1->currentItem()->text(0), QString("Road Trip"));
        QVERIFY(env_->dialogs.messages().isEmpty());
    }

    void newPlaylistOnlyInThePlaylistsMode() {
        const QByteArray before = ReadFile(db_);
        QVERIFY(PickModeAndWait(*window_, 1));
        window_->menus().N3->trigger();
        window_->menus().NewPlaylist1->trigger();
        QVERIFY(PickModeAndWait(*window_, 0));
        window_->DbBusy = true;  // held by another job
        window_->menus().NewPlaylist1->trigger();
        window_->DbBusy = false;
        QTest::qWait(50);
        QCOMPARE(ReadFile(db_), before);
    }

    // A rename the window refuses leaves the file and the caption alone; a
    // title taken already (letter case aside, the node's own included) is
    // refused with the untranslated message and the editor opened again.
    void renameRefusals_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("reopened");

        QTest::newRow("another title in other letter case")
            << "EMPTY" << false << QStringList{"EMPTYhave existed,Rename it,please!"} << true;
        QTest::newRow("the unchanged title")
            << "Mix" << false << QStringList{"Mixhave existed,Rename it,please!"} << true;
        QTest::newRow("its own title in other letter case")
            << "mix" << false << QStringList{"mixhave existed,Rename it,please!"} << true;
        QTest::newRow("empty") << "" << false << QStringList{} << false;
        QTest::newRow("while busy") << "Party" << true << QStringList{} << false;
    }

    void renameRefusals() {
        QFETCH(QString, typed);
        QFETCH(bool, busy);
        QFETCH(QStringList, messages);
        QFETCH(bool, reopened);
        QVERIFY(SelectAndWait(*window_, "Mix"));
        const QByteArray before = ReadFile(db_);
        QTest::keyRelease(window_->TreeView1, Qt::Key_F2);
        QLineEdit* editor = OpenEditor(*window_);
        QVERIFY(editor);
        window_->DbBusy = busy;
        confirm(editor, typed);
        QTest::qWait(100);
        window_->DbBusy = false;
        QTRY_COMPARE(env_->dialogs.messages(), messages);
        QCOMPARE(ReadFile(db_), before);
        QCOMPARE(window_->TreeView1->currentItem()->text(0), QString("Mix"));
        QCOMPARE(OpenEditor(*window_) != nullptr, reopened);
        if (reopened) QCOMPARE(OpenEditor(*window_)->text(), QString("Mix"));
    }

    // Escape closes the editor without a rename; the root and the other
    // modes open none.
    void noRenameWhereNoneIsAllowed() {
        const QByteArray before = ReadFile(db_);
        QVERIFY(SelectAndWait(*window_, "Mix"));
        window_->menus().Rename1->trigger();
        QLineEdit* editor = OpenEditor(*window_);
        QVERIFY(editor);
        editor->setText("Party");
        QTest::keyClick(editor, Qt::Key_Escape);
        QTest::qWait(50);
        QVERIFY(!OpenEditor(*window_));

        window_->TreeView1->setCurrentItem(window_->rootNode());
        window_->menus().ModifPlaylistName->trigger();
        QVERIFY(!OpenEditor(*window_));

        QVERIFY(PickModeAndWait(*window_, 1));
        QVERIFY(SelectAndWait(*window_, "Blue"));
        window_->menus().Rename1->trigger();
        QVERIFY(!OpenEditor(*window_));
        QCOMPARE(ReadFile(db_), before);
        QVERIFY(env_->dialogs.messages().isEmpty());
    }

    // The tree's own label editing: a click on the caption of the playlist
    // already selected opens it; on the root nothing opens.
    void clickOnTheSelectedCaptionOpensIt() {
        QVERIFY(SelectAndWait(*window_, "Mix"));
        QTreeWidgetItem* mix = ChildNamed(*window_, "Mix");
        const QPoint caption = window_->TreeView1->visualItemRect(mix).center();
        QTest::mouseClick(window_->TreeView1->viewport(), Qt::LeftButton, {}, caption);
        QVERIFY(QTest::qWaitFor([&] { return OpenEditor(*window_) != nullptr; }, 3000));
        QTest::keyClick(OpenEditor(*window_), Qt::Key_Escape);

        window_->TreeView1->setCurrentItem(window_->rootNode());
        const QPoint root = window_->TreeView1->visualItemRect(window_->rootNode()).center();
        QTest::mouseClick(window_->TreeView1->viewport(), Qt::LeftButton, {}, root);
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QVERIFY(!OpenEditor(*window_));
    }

    // A click on another node while a caption is edited confirms the edit
    // first: the rename is written, not dropped for the listing that click
    // would start.
    void clickElsewhereConfirmsTheRename() {
        QVERIFY(SelectAndWait(*window_, "Mix"));
        window_->ModifPlaylistNameClick();
        QLineEdit* editor = OpenEditor(*window_);
        QVERIFY(editor);
        editor->setText("Party");
        QSignalSpy finished(window_.get(), &TForm1::commandFinished);
        const QPoint other =
            window_->TreeView1->visualItemRect(ChildNamed(*window_, "Library")).center();
        QTest::mouseClick(window_->TreeView1->viewport(), Qt::LeftButton, {}, other);
        QVERIFY(waitForCommand(finished));
        QCOMPARE(fileTitles(), QStringList({"Library", "Party", "Empty"}));
        QVERIFY(ChildNamed(*window_, "Party"));
    }

    // A title the writer refuses (longer than a title may be) is shown in
    // the error box; file and caption stay.
    void refusedRenameShowsTheErrorAndKeepsTheCaption() {
        QVERIFY(SelectAndWait(*window_, "Mix"));
        const QByteArray before = ReadFile(db_);
        QSignalSpy finished(window_.get(), &TForm1::commandFinished);
        window_->ModifPlaylistNameClick();
        confirm(OpenEditor(*window_), QString(300, QChar('x')));
        QVERIFY(waitForCommand(finished));
        QCOMPARE(env_->dialogs.calls().size(), std::size_t(1));
        QCOMPARE(env_->dialogs.calls().front().icon, platform::MessageIcon::Error);
        QCOMPARE(ReadFile(db_), before);
        QCOMPARE(ChildNamed(*window_, "Mix"), window_->TreeView1->currentItem());
        QCOMPARE(window_->catalogue().PlaylistNames, QStringList({"Library", "Mix", "Empty"}));
    }

    // A master playlist written without a title is listed under a name no
    // playlist of the file bears: renaming it writes nothing and the node
    // keeps that name.
    void renamingAnUntitledMasterWritesNothing() {
        using dbtest::Playlist;
        using dbtest::Track;
        const QByteArray bytes =
            dbtest::DbImageBuilder()
                .Tracks({Track(1).Title("One"), Track(2).Title("Two")})
                .Playlists({Playlist::Untitled().Master().Items({1, 2}), Playlist("Mix")})
                .Build()
                .bytes;
        db_ = MakeDevice(env_->path("other"), bytes);
        env_->dialogs.queueOpenFiles({db_});
        QVERIFY(TriggerAndWait(*window_, window_->menus().N6));
        const QString master = ChildTexts(*window_).value(0);
        QVERIFY(!master.isEmpty());
        QVERIFY(SelectAndWait(*window_, master));
        QSignalSpy finished(window_.get(), &TForm1::commandFinished);
        window_->ModifPlaylistNameClick();
        QVERIFY(OpenEditor(*window_));
        confirm(OpenEditor(*window_), "Everything");
        QVERIFY(waitForCommand(finished));
        QCOMPARE(ReadFile(db_), bytes);
        QCOMPARE(ChildTexts(*window_), QStringList({master, "Mix"}));
        QVERIFY(env_->dialogs.messages().isEmpty());
    }

    // The tree is neither re-sorted nor refilled, and the song list stays.
    void renameWritesTheTitleOnly() {
        QVERIFY(SelectAndWait(*window_, "Mix"));
        const QStringList rows = SongColumn(*window_, 0);
        QSignalSpy finished(window_.get(), &TForm1::commandFinished);
        window_->ModifPlaylistNameClick();
        confirm(OpenEditor(*window_), "Zebra & Co");
        QVERIFY(waitForCommand(finished));
        QCOMPARE(fileTitles(), QStringList({"Library", "Zebra & Co", "Empty"}));
        QCOMPARE(window_->catalogue().OrdinaryPlaylists, QStringList({"Zebra & Co", "Empty"}));
        QCOMPARE(ChildTexts(*window_), QStringList({"Empty", "Library", "Zebra & Co"}));
        QCOMPARE(fileItems("Zebra & Co"), QStringList({"13", "11"}));
        QCOMPARE(SongColumn(*window_, 0), rows);
    }

    // The Delete key on the listed ordinary playlist: no question, the
    // playlist goes from the file, the tree lists the titles in file order and
    // the song list is empty; the songs stay.
    void deleteRemovesTheListedPlaylist() {
        QVERIFY(SelectAndWait(*window_, "Mix"));
        QSignalSpy finished(window_.get(), &TForm1::commandFinished);
        QTest::keyRelease(window_->TreeView1, Qt::Key_Delete);
        QVERIFY(waitForCommand(finished));
        QCOMPARE(fileTitles(), QStringList({"Library", "Empty"}));
        QCOMPARE(window_->catalogue().PlaylistNames, fileTitles());
        QCOMPARE(window_->catalogue().OrdinaryPlaylists, QStringList({"Empty"}));
        QCOMPARE(ChildTexts(*window_), fileTitles());
        QCOMPARE(window_->songListModel()->rowCount(), 0);
        // No playlist stays selected (the root may be, which lists nothing).
        for (QTreeWidgetItem* node : window_->TreeView1->selectedItems())
            QCOMPARE(node, window_->rootNode());
        QCOMPARE(tldb::ReadTrackList(db_)->songIds, QStringList({"11", "12", "13", "14"}));
        QCOMPARE(window_->catalogue().SongList.size(), std::size_t(4));
        QVERIFY(env_->dialogs.calls().empty());
    }

    void deleteRefusesAllButAListedOrdinaryPlaylist_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("node");  // empty: the root
        QTest::addColumn<bool>("busy");
        QTest::newRow("master playlist") << 0 << "Library" << false;
        QTest::newRow("root") << 0 << "" << false;
        QTest::newRow("busy") << 0 << "Mix" << true;
        QTest::newRow("album named like a playlist") << 1 << "Blue" << false;
    }

    void deleteRefusesAllButAListedOrdinaryPlaylist() {
        QFETCH(int, mode);
        QFETCH(QString, node);
        QFETCH(bool, busy);
        const QByteArray before = ReadFile(db_);
        // An ordinary playlist was listed before, so the flag alone decides nothing.
        QVERIFY(SelectAndWait(*window_, "Empty"));
        if (mode != 0) QVERIFY(PickModeAndWait(*window_, mode));
        if (node.isEmpty()) {
            window_->TreeView1->setCurrentItem(window_->rootNode());
        } else {
            QVERIFY(SelectAndWait(*window_, node));
        }
        window_->DbBusy = busy;
        window_->menus().N4->trigger();
        window_->menus().DelPlayListName1->trigger();
        window_->DbBusy = false;
        QTest::qWait(50);
        QCOMPARE(ReadFile(db_), before);
        QVERIFY(window_->rootNode()->childCount() >= 3);
    }

    // The selected rows, in list order, go into the playlist the entry names;
    // the catalogue is not read again, the playlist shows them when listed.
    void addToWritesTheSelectedSongs() {
        QVERIFY(SelectAndWait(*window_, "Library"));
        selectRows({3, 1});
        window_->PopupMenu2Popup();
        QAction* empty = nullptr;
        for (QAction* item : window_->menus().SongIDToPlaylist1->actions()) {
            if (item->data().toString() == "Empty") empty = item;
        }
        QVERIFY(empty);
        const auto catalogue = window_->session()->catalogueSnapshot();
        QSignalSpy finished(window_.get(), &TForm1::commandFinished);
        empty->trigger();
        QVERIFY(waitForCommand(finished));
        QCOMPARE(fileItems("Empty"), QStringList({"12", "14"}));
        QCOMPARE(fileItems("Mix"), QStringList({"13", "11"}));
        QCOMPARE(window_->session()->catalogueSnapshot(), catalogue);
        QVERIFY(SelectAndWait(*window_, "Empty"));
        QCOMPARE(SongColumn(*window_, tlapp::SongListModel::SongIdColumn),
                 QStringList({"12", "14"}));
    }

    void addToNeedsRowsAndAFreeLibrary() {
        QVERIFY(SelectAndWait(*window_, "Library"));
        selectRows({0});
        window_->PopupMenu2Popup();
        QAction* mix = window_->menus().SongIDToPlaylist1->actions().value(0);
        QVERIFY(mix);
        const QByteArray before = ReadFile(db_);
        window_->DbBusy = true;
        mix->trigger();
        window_->DbBusy = false;
        selectRows({});
        mix->trigger();
        QTest::qWait(50);
        QCOMPARE(ReadFile(db_), before);
    }

    // The hidden open command: asks for no file while busy, and its nodes can
    // be renamed like the fill's.
    void openedDatabaseNodesAreEditable() {
        window_->DbBusy = true;
        window_->N6Click();
        window_->DbBusy = false;
        QVERIFY(env_->dialogs.calls().empty());

        env_->dialogs.queueOpenFiles({db_});
        QVERIFY(TriggerAndWait(*window_, window_->menus().N6));
        QCOMPARE(ChildTexts(*window_), QStringList({"Library", "Mix", "Empty"}));
        QVERIFY(SelectAndWait(*window_, "Mix"));
        window_->ModifPlaylistNameClick();
        QVERIFY(OpenEditor(*window_));
    }
};

std::unique_ptr<QObject> MakePlaylistCommandsTest() {
    return std::make_unique<PlaylistCommandsTest>();
}

#include "PlaylistCommandsTest.moc"

// The backup and restore commands: their guard, messages, cursor and reload.
#include "tests/gui/GuiTestSupport.h"

#include "edit/DeletePlaylist.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace guitest;

// Each test starts from a fresh environment holding a device whose database is the small library,
// and from a window not yet bound to it; cleanup destroys the window before the environment that
// made it.
class BackupRestoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TForm1> window_;
    // root_ is the device folder, db_ is the database path that MakeDevice returns, and backup_ is
    // the copy next to it that the backup command writes and the restore command reads back.
    QString root_, db_, backup_;

private slots:
    void init() {
        env_ = std::make_unique<TestEnvironment>();
        root_ = env_->path("ipod");
        db_ = MakeDevice(root_, SmallLibrary());
        backup_ = root_ + "/iPod_Control/iTunes/iTunesDB.bak";
        window_ = env_->makeWindow();
    }

    void cleanup() {
        window_.reset();
        env_.reset();
    }

    // Unbound, both menu entries do nothing. Once bound, DbBusy is set by hand so both clicks meet
    // the guard without a job running. The backup still holds the SmallLibrary copy taken at
    // binding, and the modified database is left alone.
    void withoutDeviceOrWhileBusyNothingHappens() {
        window_->menus().Backup->trigger();
        window_->menus().Restore->trigger();
        QVERIFY(env_->dialogs.messages().isEmpty());
        QVERIFY(BindAndWait(*window_, *env_->world, root_));
        WriteFile(db_, SmallLibraryWithoutMix());
        window_->DbBusy = true;
        window_->BackupClick();
        window_->RestoreClick();
        QVERIFY(env_->dialogs.messages().isEmpty());
        QCOMPARE(ReadFile(backup_), SmallLibrary());
        QCOMPARE(ReadFile(db_), SmallLibraryWithoutMix());
        // The flag is cleared again so the window is idle when cleanup destroys it.
        window_->DbBusy = false;
    }

    // Two backups in a row both report success. The file ends up holding the modified database, so
    // the second backup overwrites the first copy.
    void backupOverwritesTheCopyUnderTheHourglass() {
        QVERIFY(BindAndWait(*window_, *env_->world, root_));
        WriteFile(db_, SmallLibraryWithoutMix());
        Qt::CursorShape shapeDuringMessage = Qt::ArrowCursor;
        env_->dialogs.setOnCall(
            [&](const platform::DialogCall&) { shapeDuringMessage = window_->cursor().shape(); });
        QVERIFY(TriggerAndWait(*window_, window_->menus().Backup));
        QVERIFY(TriggerAndWait(*window_, window_->menus().Backup));
        QCOMPARE(env_->dialogs.messages(),
                 QStringList({"E:Backup Complete!", "E:Backup Complete!"}));
        QCOMPARE(shapeDuringMessage, Qt::WaitCursor);
        QCOMPARE(window_->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(ReadFile(backup_), SmallLibraryWithoutMix());
    }

    // The copy runs in the core, off the GUI thread: the click returns at
    // once with the library held, and the outcome is shown when the event
    // loop hears of the job's end. A restore meanwhile is refused.
    void backupRunsOffTheGuiThreadHoldingTheLibrary() {
        QVERIFY(BindAndWait(*window_, *env_->world, root_));
        WriteFile(db_, SmallLibraryWithoutMix());
        // commandFinished is emitted once the outcome has been shown, so waiting on it covers the
        // job and its message.
        QSignalSpy shown(window_.get(), &TForm1::commandFinished);
        window_->BackupClick();
        // At this point the click has returned but the copy has not reported yet: there is no
        // message, the library is held and the wait cursor is up.
        QVERIFY(env_->dialogs.messages().isEmpty());
        QVERIFY(window_->DbBusy);
        QCOMPARE(window_->cursor().shape(), Qt::WaitCursor);
        // Refused while the backup holds the library. The single message and the unchanged
        // database at the end show that no restore ran.
        window_->RestoreClick();
        QVERIFY(shown.wait(10000));
        QCOMPARE(env_->dialogs.messages(), QStringList({"E:Backup Complete!"}));
        QVERIFY(!window_->DbBusy);
        QCOMPARE(ReadFile(backup_), SmallLibraryWithoutMix());
        QCOMPARE(ReadFile(db_), SmallLibraryWithoutMix());
    }

    void restoreWithoutBackupChangesNothing() {
        QFile::remove(backup_);  // made at detection; gone again
        QVERIFY(BindAndWait(*window_, *env_->world, root_));
        // Binding makes the backup again, so it is removed a second time to leave nothing to
        // restore.
        QFile::remove(backup_);
        QVERIFY(TriggerAndWait(*window_, window_->menus().Restore));
        QCOMPARE(env_->dialogs.messages(), QStringList({"E:Restore Faile!"}));
        // A failed restore leaves the tree, the database file and the cursor as they were.
        QCOMPARE(ChildTexts(*window_), QStringList({"Empty", "Library", "Mix"}));
        QCOMPARE(ReadFile(db_), SmallLibrary());
        QCOMPARE(window_->cursor().shape(), Qt::ArrowCursor);
    }

    // Backup, delete a playlist with the writer, restore: the playlist is
    // back, the mode is the playlists and the song list waits for a choice.
    void restoreBringsBackADeletedPlaylist() {
        QVERIFY(BindAndWait(*window_, *env_->world, root_));
        // The backup taken here holds all three playlists. The writer then deletes Mix from the
        // database on disk only.
        QVERIFY(TriggerAndWait(*window_, window_->menus().Backup));
        QVERIFY(tledit::DeletePlaylist(db_, "Mix").ok);
        // Artist mode with "abc" chosen lists two songs, so the switch back to playlist mode and
        // the emptied song list after the restore can be seen.
        QVERIFY(PickModeAndWait(*window_, 2));
        QVERIFY(SelectAndWait(*window_, "abc"));
        QCOMPARE(window_->SongPlayList->model()->rowCount(), 2);

        QSignalSpy filled(window_.get(), &TForm1::treeFillFinished);
        bool reloadWaitedForTheMessage = false;
        env_->dialogs.setOnCall([&](const platform::DialogCall&) {
            // True only if, at the moment the message is shown, the job has released the library
            // and no tree fill has ended. This shows that the reload starts after the message.
            reloadWaitedForTheMessage = !window_->DbBusy && filled.isEmpty();
        });
        QVERIFY(TriggerAndWait(*window_, window_->menus().Restore));
        QCOMPARE(env_->dialogs.messages().last(), QString("E:Restore Complete!"));
        QVERIFY(reloadWaitedForTheMessage);
        // Exactly one fill follows the restore.
        QTRY_VERIFY_WITH_TIMEOUT(filled.count() == 1, 10000);
        QCOMPARE(ReadFile(db_), SmallLibrary());
        QCOMPARE(ChildTexts(*window_), QStringList({"Empty", "Library", "Mix"}));
        QCOMPARE(window_->ComboBox1->currentIndex(), 0);
        QCOMPARE(window_->rootNode()->text(0), QString("E:iPod Playlists"));
        QCOMPARE(window_->SongPlayList->model()->rowCount(), 0);
        QCOMPARE(window_->DbPath(), db_);
    }

    void restoredFileThatIsNoDatabaseLeavesTheViewsEmpty() {
        QVERIFY(BindAndWait(*window_, *env_->world, root_));
        // The restore copies this file over the database without checking it, so it reports
        // success. The reload then fails to read the file.
        WriteFile(backup_, "garbage");
        QSignalSpy filled(window_.get(), &TForm1::treeFillFinished);
        QVERIFY(TriggerAndWait(*window_, window_->menus().Restore));
        QTRY_VERIFY_WITH_TIMEOUT(filled.count() == 1, 10000);
        QCOMPARE(env_->dialogs.messages(), QStringList({"E:Restore Complete!"}));
        // With no readable database the window drops its path and shows the unsupported-device
        // text. It leaves an empty tree and an idle, normal-cursor window.
        QVERIFY(window_->DbPath().isEmpty());
        QCOMPARE(window_->TmpMsg->text(), QString("E:Sorry ! Can not support your iPod!"));
        QCOMPARE(window_->rootNode()->childCount(), 0);
        QVERIFY(!window_->DbBusy);
        QCOMPARE(window_->cursor().shape(), Qt::ArrowCursor);
    }
};

// Returns the test as a plain QObject, so the runner can execute it without seeing the class.
std::unique_ptr<QObject> MakeBackupRestoreTest() {
    return std::make_unique<BackupRestoreTest>();
}

#include "BackupRestoreTest.moc"

// Finding the device, binding its database, the capacity text, and removal.
#include "tests/gui/GuiTestSupport.h"

#include "app/window/MainWindowMenus.h"
#include "app/window/SongListModel.h"
#include "core/LibrarySession.h"
#include "core/selectModeThread.h"
#include "device/DeviceMonitor.h"
#include "tests/support/DbImageBuilder.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace guitest;

// Each test builds its own environment and window, so no state carries between them.
class DeviceBindingTest : public QObject {
    Q_OBJECT

private slots:
    // Volumes are checked in order: the fixed one is skipped, c is removable but has no device
    // folder, so d is bound, and f is never touched.
    void bindsTheFirstRemovableVolumeWithTheFolder() {
        TestEnvironment env;
        const QString fixed = env.path("a-fixed"), d = env.path("d"), f = env.path("f");
        MakeDevice(fixed, SmallLibrary());
        MakeDevice(d, SmallLibrary());
        MakeDevice(f, SmallLibrary());
        QDir().mkpath(env.path("c"));  // removable, but no device folder
        auto window = env.makeWindow();

        env.world->volumes = {{fixed, false}};
        // Calling the timer handler directly runs one scan at once.
        window->Timer1Timer();
        QVERIFY(window->Timer1->isActive());
        QVERIFY(window->iPodInfo->isHidden());
        QVERIFY(window->DbPath().isEmpty());

        QSignalSpy filled(window.get(), &TForm1::treeFillFinished);
        env.world->volumes = {{fixed, false}, {env.path("c"), true}, {d, true}, {f, true}};
        QSignalSpy found(window->deviceMonitor(), &device::DeviceMonitor::deviceFound);
        window->Timer1Timer();
        // The timer stops as soon as a device folder is found, but binding finishes later, which
        // is why the window is not bound until deviceFound arrives.
        QVERIFY(!window->Timer1->isActive());  // the find stops it, not the binding
        QVERIFY(!window->isDeviceBound());
        QVERIFY(found.wait(10000));
        QVERIFY(window->isDeviceBound());
        QCOMPARE(window->IpodDrive(), d);
        QCOMPARE(window->DbPath(), d + "/iPod_Control/iTunes/iTunesDB");
        QVERIFY(!window->Timer1->isActive());
        QVERIFY(!window->iPodInfo->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(filled.count() == 1, 10000);
        QCOMPARE(ChildTexts(*window), QStringList({"Empty", "Library", "Mix"}));
        QCOMPARE(window->ComboBox1->currentIndex(), 0);
        QCOMPARE(window->catalogue().SongList.size(), std::size_t(4));
        // The first backup copy is the database as first seen.
        QCOMPARE(ReadFile(d + "/iPod_Control/iTunes/iTunesDB.bak"), SmallLibrary());
        QVERIFY(!QFile::exists(f + "/iPod_Control/iTunes/iTunesDB.bak"));
    }

    // An existing backup is left alone even when it is not a database.
    void leavesAnExistingBackupByteForByte() {
        TestEnvironment env;
        const QString root = env.path("ipod");
        MakeDevice(root, SmallLibrary());
        const QByteArray oldBackup("an older backup, not a database at all");
        WriteFile(root + "/iPod_Control/iTunes/iTunesDB.bak", oldBackup);
        auto window = env.makeWindow();
        QVERIFY(BindAndWait(*window, *env.world, root));
        QCOMPARE(ReadFile(root + "/iPod_Control/iTunes/iTunesDB.bak"), oldBackup);
    }

    void deviceWithoutDatabaseShowsOnlyTheCapacity() {
        TestEnvironment env;
        const QString root = env.path("ipod");
        // An empty image gives a device without a database.
        MakeDevice(root, QByteArray());
        auto window = env.makeWindow();
        QVERIFY(BindAndWait(*window, *env.world, root, false));
        QVERIFY(window->DbPath().isEmpty());
        QVERIFY(!window->Timer1->isActive());
        QVERIFY(!window->iPodInfo->isHidden());
        // The capacity text still comes from the language file, hence the "E:" prefix.
        QVERIFY(window->InfoMessage->text().startsWith("E:"));
        QCOMPARE(window->rootNode()->childCount(), 0);
        QVERIFY(!window->DbBusy);
    }

    // A file that cannot be read leaves the window unbound with the "can not support" status, an
    // empty tree and the device strip still shown.
    void unreadableDatabaseIsUnboundWithTheStatusText() {
        TestEnvironment env;
        const QString root = env.path("ipod");
        MakeDevice(root, QByteArray("this is no database"));
        auto window = env.makeWindow();
        QVERIFY(BindAndWait(*window, *env.world, root));
        QVERIFY(window->DbPath().isEmpty());
        QCOMPARE(window->TmpMsg->text(), QString("E:Sorry ! Can not support your iPod!"));
        QCOMPARE(window->rootNode()->childCount(), 0);
        QVERIFY(!window->DbBusy);
        QVERIFY(!window->iPodInfo->isHidden());
    }

    void capacityText_data() {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("expected");
        // The system locale without group separators, with two decimals, matches the window's
        // numbers.
        QLocale locale = QLocale::system();
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        auto two = [&](double v) { return locale.toString(v, 'f', 2); };
        // 999000000 bytes gives 999.00 MB, and half of it gives 499.50 MB, since the second figure
        // is set to total / 2.
        QTest::newRow("999 000 000 bytes in MB")
            << qint64(999000000) << "E:" + two(999.0) + " MB / " + two(499.5) + " MB";
        // From 1000000000 bytes the unit becomes GB: 1.00 GB / 0.50 GB.
        QTest::newRow("1 000 000 000 bytes in GB")
            << qint64(1000000000) << "E:" + two(1.0) + " GB / " + two(0.5) + " GB";
        // 999999999 bytes stays in MB. 999.999999 rounds to 1000.00 and 499.9999995 rounds to
        // 500.00.
        QTest::newRow("999 999 999 bytes in MB, rounded up")
            << qint64(999999999) << "E:" + two(1000.0) + " MB / " + two(500.0) + " MB";
    }

    void capacityText() {
        QFETCH(qint64, total);
        QFETCH(QString, expected);
        TestEnvironment env;
        const QString root = env.path("ipod");
        MakeDevice(root, QByteArray());
        // The second value is total / 2, which gives the second figure in each expected text.
        env.world->drives[root] = {total, total / 2};
        auto window = env.makeWindow();
        QVERIFY(BindAndWait(*window, *env.world, root, false));
        QCOMPARE(window->InfoMessage->text(), expected);
    }

    void removalEmptiesEverythingOnceAndScanningFindsItAgain() {
        TestEnvironment env;
        const QString root = env.path("ipod"), other = env.path("stick");
        MakeDevice(root, SmallLibrary());
        QDir().mkpath(other);
        auto window = env.makeWindow();
        QVERIFY(BindAndWait(*window, *env.world, root));
        QVERIFY(SelectAndWait(*window, "Library"));
        QCOMPARE(window->SongPlayList->model()->rowCount(), 4);
        // Sets the strip to its taller player height so the check after removal shows it reset to
        // DeviceStripHeight.
        window->iPodInfo->setFixedHeight(TForm1::DeviceStripWithPlayerHeight);

        // Another removable volume comes and goes: nothing changes.
        env.world->volumes = {{root, true}, {other, true}};
        window->deviceMonitor()->CheckRemoval();
        env.world->volumes = {{root, true}};
        window->deviceMonitor()->CheckRemoval();
        QVERIFY(env.dialogs.messages().isEmpty());
        QCOMPARE(window->SongPlayList->model()->rowCount(), 4);
        QVERIFY(!window->DbPath().isEmpty());

        env.world->volumes = {};
        // Removal is checked twice, yet the disconnect message appears once.
        window->deviceMonitor()->CheckRemoval();
        window->deviceMonitor()->CheckRemoval();
        QCOMPARE(env.dialogs.messages(),
                 QStringList({"E:iPod has been disconnected with the computer!"}));
        QVERIFY(window->iPodInfo->isHidden());
        // After removal the strip height, player buttons, scan timer, tree, list and every
        // catalogue collection are all reset.
        QCOMPARE(window->iPodInfo->height(), TForm1::DeviceStripHeight);
        QVERIFY(!window->ShowMp3->isHidden());
        QVERIFY(window->HideMp3->isHidden());
        QVERIFY(window->Timer1->isActive());
        QVERIFY(window->DbPath().isEmpty());
        QCOMPARE(window->rootNode()->childCount(), 0);
        QCOMPARE(window->SongPlayList->model()->rowCount(), 0);
        QVERIFY(window->catalogue().SongList.empty());
        QVERIFY(window->catalogue().PlaylistNames.isEmpty());
        QVERIFY(window->catalogue().SongIds.isEmpty());
        QVERIFY(window->catalogue().FileTypeNames.isEmpty());

        // Scanning again binds the same device and fills the same tree.
        QVERIFY(BindAndWait(*window, *env.world, root));
        QCOMPARE(ChildTexts(*window), QStringList({"Empty", "Library", "Mix"}));
        QCOMPARE(window->catalogue().SongList.size(), std::size_t(4));
    }

    // A fill that is still reading when the device goes must not bring the
    // old catalogue back or leave the window busy.
    void removalDuringAFillDropsItsResults() {
        TestEnvironment env;
        const QString root = env.path("ipod");
        // 20000 tracks keep the fill running while the removal arrives.
        MakeDevice(root, dbtest::BuildSyntheticDatabase(20000));
        auto window = env.makeWindow();
        env.world->volumes = {{root, true}};
        QVERIFY(ScanAndWaitForBinding(*window));
        QVERIFY(window->DbBusy);
        env.world->volumes = {};
        window->deviceMonitor()->CheckRemoval();
        // Removal clears the busy flag at once, without waiting for the worker.
        QVERIFY(!window->DbBusy);
        // Waits up to 20 s for the worker object to leave the session. Afterward, no old results
        // may have reached the tree or catalogue.
        QTRY_VERIFY_WITH_TIMEOUT(
            window->session()->findChildren<tlcore::selectModeThread*>().isEmpty(), 20000);
        QCOMPARE(window->rootNode()->childCount(), 0);
        QVERIFY(window->catalogue().SongList.empty());
        QVERIFY(window->catalogue().SongIds.isEmpty());
        QVERIFY(window->TmpMsg->text().isEmpty());
        QVERIFY(window->ComboBox1->isEnabled());
    }

    // The window joins a running fill when it closes.
    void closingDuringAFillJoinsTheWorker() {
        TestEnvironment env;
        const QString root = env.path("ipod");
        MakeDevice(root, dbtest::BuildSyntheticDatabase(20000));
        auto window = env.makeWindow();
        env.world->volumes = {{root, true}};
        QVERIFY(ScanAndWaitForBinding(*window));
        // QPointer turns null when the worker object is deleted.
        QPointer<tlcore::selectModeThread> worker =
            window->session()->findChild<tlcore::selectModeThread*>();
        QVERIFY(worker);
        window.reset();
        // Null right after the window is destroyed, so destruction waited for and deleted the
        // worker.
        QVERIFY(worker.isNull());
    }

    // The device goes while its first backup copy is being made: the window
    // stays unbound, shows nothing and scans again.
    void removalWhileBindingRestartsTheScan() {
        TestEnvironment env;
        const QString root = env.path("ipod");
        MakeDevice(root, SmallLibrary());
        auto window = env.makeWindow();
        auto gate = std::make_shared<QSemaphore>();
        // The binder blocks on the semaphore before binding, holding the first bind in progress
        // while the removal comes.
        window->deviceMonitor()->SetBinder([gate](const QString& found) {
            gate->acquire();
            return device::BindDevice(found);
        });
        QSignalSpy dropped(window->deviceMonitor(), &device::DeviceMonitor::deviceFindDropped);
        env.world->volumes = {{root, true}};
        window->Timer1Timer();
        QVERIFY(!window->Timer1->isActive());
        env.world->volumes = {};
        window->deviceMonitor()->CheckRemoval();
        // Removal during binding drops that find once, restarts the timer and keeps the strip
        // hidden.
        QCOMPARE(dropped.count(), 1);
        QVERIFY(window->Timer1->isActive());
        QVERIFY(window->iPodInfo->isHidden());

        // The dropped binding ends first; only the next find is reported.
        QSignalSpy found(window->deviceMonitor(), &device::DeviceMonitor::deviceFound);
        QSignalSpy filled(window.get(), &TForm1::treeFillFinished);
        env.world->volumes = {{root, true}};
        // Two permits: one for the dropped bind still waiting, one for the next find.
        gate->release(2);
        // Scans repeatedly until one finds the device and stops the timer.
        QVERIFY(QTest::qWaitFor(
            [&] {
                window->Timer1Timer();
                return !window->Timer1->isActive();
            },
            10000));
        QVERIFY(found.wait(10000));
        // Only the new find reports deviceFound; the dropped bind reports nothing.
        QCOMPARE(found.count(), 1);
        QVERIFY(QTest::qWaitFor([&] { return filled.count() > 0; }, 10000));
        QCOMPARE(ChildTexts(*window), QStringList({"Empty", "Library", "Mix"}));
        QVERIFY(env.dialogs.messages().isEmpty());  // nothing was bound, nothing lost
    }

    // A master playlist written without a title shows under the device's name
    // (a folder of the test world has no volume label: "iPod") with its songs,
    // and the file is only read.
    void untitledMasterShowsUnderTheDeviceName() {
        using dbtest::Playlist;
        using dbtest::Track;
        // The master playlist has no title and holds all three tracks; Mix holds track 3.
        const QByteArray bytes =
            dbtest::DbImageBuilder()
                .Tracks({Track(1).Title("One"), Track(2).Title("Two"), Track(3).Title("Three")})
                .Playlists(
                    {Playlist::Untitled().Master().Items({1, 2, 3}), Playlist("Mix").Items({3})})
                .Build()
                .bytes;
        TestEnvironment env;
        const QString root = env.path("ipod");
        const QString db = MakeDevice(root, bytes);
        auto window = env.makeWindow();
        QVERIFY(BindAndWait(*window, *env.world, root));
        // The untitled master is shown as "iPod" in place of a title.
        QCOMPARE(ChildTexts(*window), QStringList({"iPod", "Mix"}));
        QVERIFY(SelectAndWait(*window, "iPod"));
        QCOMPARE(SongColumn(*window, 0), QStringList({"One", "Two", "Three"}));
        QVERIFY(SelectAndWait(*window, "Mix"));
        QCOMPARE(SongColumn(*window, 0), QStringList({"Three"}));
        QVERIFY(env.dialogs.messages().isEmpty());
        // Browsing wrote nothing to the file.
        QCOMPARE(ReadFile(db), bytes);
    }

    // A device the writers refuse (a classic whose GUID no file names): the
    // reason is shown once, the editing entries are off, browsing works and
    // the file stays as it was.
    void refusedDeviceIsShownOnceAndBrowsedReadOnly() {
        TestEnvironment env;
        const QString root = env.path("ipod");
        const QString db = MakeDevice(root, SmallLibrary());
        QDir().mkpath(root + "/iPod_Control/Device");
        // The test comment calls this a classic whose GUID no file names, which makes the writers
        // refuse the device.
        WriteFile(root + "/iPod_Control/Device/SysInfo", "ModelNumStr: xB029\n");
        auto window = env.makeWindow();
        QVERIFY(BindAndWait(*window, *env.world, root));
        QCOMPARE(env.dialogs.messages().size(), 1);
        QVERIFY2(env.dialogs.messages().first().contains("FirewireGuid"),
                 qPrintable(env.dialogs.messages().first()));
        const tlapp::MainWindowMenus& menus = window->menus();
        // Every editing entry must be off; a failure names the entry by its objectName.
        for (QAction* entry :
             {menus.N1, menus.N2, menus.N3, menus.N4, menus.Rename1, menus.ADD1,
              menus.DelPlayListName1, menus.NewPlaylist1, menus.ModifPlaylistName, menus.addSongs1,
              menus.SongIDToPlaylist1->menuAction(), menus.Rating1->menuAction(), menus.DelSongs1})
            QVERIFY2(!entry->isEnabled(), qPrintable(entry->objectName()));
        QVERIFY(menus.CopyTodisk->isEnabled());
        QVERIFY(SelectAndWait(*window, "Library"));
        QCOMPARE(window->SongPlayList->model()->rowCount(), 4);
        // Switching views does not show the reason again; the count stays at 1.
        QVERIFY(PickModeAndWait(*window, 2));  // another view: nothing shown again
        QVERIFY(PickModeAndWait(*window, 0));
        QCOMPARE(env.dialogs.messages().size(), 1);
        QCOMPARE(ReadFile(db), SmallLibrary());
    }

    void hiddenOpenCommandBindsAChosenFile() {
        TestEnvironment env;
        const QString db = MakeDevice(env.path("copy"), SmallLibrary());
        auto window = env.makeWindow();
        // The open entry is hidden but can still be triggered.
        QVERIFY(!window->menus().N6->isVisible());
        env.dialogs.queueOpenFiles({db});
        QVERIFY(TriggerAndWait(*window, window->menus().N6));
        QCOMPARE(window->DbPath(), db);
        // An opened file shows playlists in file order, unlike the device binding above.
        QCOMPARE(ChildTexts(*window), QStringList({"Library", "Mix", "Empty"}));  // file order
        QCOMPARE(window->catalogue().SongList.size(), std::size_t(4));
        QCOMPARE(window->windowTitle(), "ReadiTunesDB---" + QDir::toNativeSeparators(db));
        // The scan timer keeps running, since opening a file binds no device.
        QVERIFY(window->Timer1->isActive());
    }
};

// Returns a new test object; this file has no QTEST_MAIN of its own.
std::unique_ptr<QObject> MakeDeviceBindingTest() {
    return std::make_unique<DeviceBindingTest>();
}

#include "DeviceBindingTest.moc"

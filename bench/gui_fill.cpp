// How quickly the main window shows a large library, and whether its GUI
// thread stays free meanwhile. With the 40,000-track synthetic database on a
// fake removable volume (offscreen platform):
//   1. detection to a filled tree (the scan, the backup copy, the playlist
//      titles, then the tree fill with its catalogue read on its thread);
//   2. selecting the master playlist to a filled song list;
//   3. the menu's backup (the whole database copied and synced by the core);
//   4. the menu's restore to the refilled tree.
// During each, a 0 ms timer records the longest gap between two event-loop
// iterations: the longest time the window could not paint or answer.
// Targets: steps 1 and 2 under 1 s; no gap over 50 ms in any step (the copies
// of steps 3 and 4 take as long as the disk needs, off the GUI thread).
// The first detection of a device also writes its first backup copy (the
// whole database, synced) on the device monitor's worker thread; with
// TRACKLARK_BENCH_BACKUP_EXISTS set the copy exists already, as at every
// later attach.
#include "app/window/TForm1.h"
#include "bench/support/WindowBench.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/volumes/Volume.h"
#include "tests/support/DbImageBuilder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdio>

using tlapp::TForm1;

namespace {

constexpr int trackCount = 40000;

// Runs the event loop until `signal` of `window` arrives; returns the time
// from `action` (run inside the loop) to the signal, in ms.
template <typename Signal, typename Action>
double timeUntil(TForm1& window, Signal signal, Action action, double& longestGapMs) {
    benchsupport::GapMeter gaps(0);
    QElapsedTimer clock;
    double elapsed = -1;
    QEventLoop loop;
    QObject::connect(&window, signal, &loop, [&] {
        elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        loop.quit();
    });
    QTimer::singleShot(10, &loop, [&] {
        clock.start();
        action();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    gaps.start();
    loop.exec();
    longestGapMs = gaps.stopMs();
    return elapsed;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    const QByteArray bytes = dbtest::BuildSyntheticDatabase(trackCount);
    const QString root = benchsupport::PrepareWindowDevice(
        folder.path(), bytes, qEnvironmentVariableIsSet("TRACKLARK_BENCH_BACKUP_EXISTS"));
    if (root.isEmpty()) return 1;
    benchsupport::BenchDialogs dialogs;
    platform::setDialogs(&dialogs);

    TForm1::Seams seams;
    seams.volumes = std::make_unique<benchsupport::OneVolume>(root);
    TForm1 window(std::move(seams));
    window.Timer1->stop();  // the bench scans itself, once
    window.show();

    double treeGap = 0;
    const double treeMs = timeUntil(
        window, &TForm1::treeFillFinished, [&] { window.Timer1Timer(); }, treeGap);
    const QString master = window.catalogue().PlaylistNames.value(0);
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < window.rootNode()->childCount(); ++i) {
        if (window.rootNode()->child(i)->text(0) == master) node = window.rootNode()->child(i);
    }
    if (node == nullptr) {
        std::fprintf(stderr, "the master playlist is not in the tree\n");
        return 1;
    }
    double listGap = 0;
    const double listMs = timeUntil(
        window, &TForm1::songListFillFinished, [&] { window.TreeView1->setCurrentItem(node); },
        listGap);

    const int groups = window.rootNode()->childCount();
    const int rows = window.SongPlayList->model()->rowCount();
    double backupGap = 0;
    const double backupMs = timeUntil(
        window, &TForm1::commandFinished, [&] { window.BackupClick(); }, backupGap);
    double restoreGap = 0;
    const double restoreMs = timeUntil(
        window, &TForm1::treeFillFinished, [&] { window.RestoreClick(); }, restoreGap);

    std::printf("database: %d tracks, %.1f MB\n", trackCount, bytes.size() / 1e6);
    std::printf("detection to filled tree:   %7.1f ms, longest GUI gap %6.1f ms (%d groups)\n",
                treeMs, treeGap, groups);
    std::printf("master playlist to list:    %7.1f ms, longest GUI gap %6.1f ms (%d rows)\n",
                listMs, listGap, rows);
    std::printf("backup:                     %7.1f ms, longest GUI gap %6.1f ms\n", backupMs,
                backupGap);
    std::printf("restore to refilled tree:   %7.1f ms, longest GUI gap %6.1f ms\n", restoreMs,
                restoreGap);
    const bool ok = treeMs >= 0 && treeMs < 1000 && listMs >= 0 && listMs < 1000 && treeGap <= 50 &&
                    listGap <= 50 && backupMs >= 0 && backupGap <= 50 && restoreMs >= 0 &&
                    restoreGap <= 50;
    std::printf("%s\n", ok ? "within targets (1 s, 50 ms)" : "OUTSIDE the targets (1 s, 50 ms)");
    platform::setDialogs(nullptr);
    platform::OverrideProgramFolder(QString());
    return ok ? 0 : 1;
}

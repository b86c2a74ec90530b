// How quickly the main window deletes songs from a large library, and whether
// its GUI thread stays free meanwhile. With the 40,000-track synthetic
// database on a fake removable volume (offscreen platform), the master
// playlist listed:
//   1. 1,000 songs spread over the list deleted from the library, answer
//      "No" (the files stay);
//   2. 1,000 more deleted with "Yes", each with a small music file on the
//      device;
//   3. 10 songs deleted from the ordinary playlist "Favourites".
// Each is timed from the command to the song list shown again; a timer
// records the longest gap between two event-loop iterations meanwhile, and
// the GUI thread's own CPU time is taken too: on a machine busy with other
// work the gaps also hold the time the thread waited for a core. To see the
// program's own gaps there, run it ahead of the other work for its few
// seconds: `chrt -r 5 build/bin/delete_songs_gui` (as root).
// Targets: no gap over 50 ms; steps 1 and 3 under 1 s (step 2 also removes
// 1,000 files, which takes what the disk needs).
#include "app/window/SongListModel.h"
#include "app/window/TForm1.h"
#include "bench/support/WindowBench.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/volumes/Volume.h"
#include "tests/support/DbImageBuilder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdio>
#include <ctime>

using tlapp::TForm1;

namespace {

constexpr int trackCount = 40000;
constexpr int deletedPerStep = 1000;
// Ticks of 5 ms, not every turn of the event loop: a spinning GUI thread
// would take a core from the worker it waits for.
constexpr int tickMs = 5;

double threadCpuMs() {
    return double(benchsupport::CpuNs(CLOCK_THREAD_CPUTIME_ID)) / 1e6;
}

// The last command's GUI thread CPU time, in ms.
double lastGuiCpuMs = 0;

template <typename Signal, typename Action>
double timeUntil(TForm1& window, Signal signal, Action action, double& longestGapMs) {
    benchsupport::GapMeter gaps(tickMs);
    QElapsedTimer clock;
    double elapsed = -1;
    double cpuStart = 0;
    QEventLoop loop;
    QObject::connect(&window, signal, &loop, [&] {
        elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        lastGuiCpuMs = threadCpuMs() - cpuStart;
        loop.quit();
    });
    QTimer::singleShot(10, &loop, [&] {
        clock.start();
        cpuStart = threadCpuMs();
        action();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    gaps.start();
    loop.exec();
    longestGapMs = std::max(0.0, gaps.stopMs() - tickMs);  // the tick itself is no gap
    return elapsed;
}

QTreeWidgetItem* nodeNamed(const TForm1& window, const QString& text) {
    for (int i = 0; i < window.rootNode()->childCount(); ++i) {
        if (window.rootNode()->child(i)->text(0) == text) return window.rootNode()->child(i);
    }
    return nullptr;
}

// Selects `count` rows spread evenly over the list.
void selectSpread(TForm1& window, int count) {
    const int rows = window.songListModel()->rowCount();
    QItemSelection selection;
    for (int k = 0; k < count && k < rows; ++k) {
        const QModelIndex index = window.songListModel()->index(k * (rows / count), 0);
        selection.select(index, index);
    }
    window.SongPlayList->selectionModel()->select(
        selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// A small file for each selected song, where its location says.
int makeSelectedFiles(TForm1& window, const QString& root) {
    int made = 0;
    for (const QModelIndex& index : window.SongPlayList->selectionModel()->selectedRows()) {
        QString location = window.songListModel()->songAt(index.row())->Location();
        const QString path = root + location.replace(u':', u'/');
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(QByteArray(4096, 'x')) == 4096) ++made;
    }
    return made;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    const QByteArray bytes = dbtest::BuildSyntheticDatabase(trackCount);
    const QString root = benchsupport::PrepareWindowDevice(folder.path(), bytes, true);
    if (root.isEmpty()) return 1;
    benchsupport::BenchDialogs dialogs;
    platform::setDialogs(&dialogs);

    TForm1::Seams seams;
    seams.volumes = std::make_unique<benchsupport::OneVolume>(root);
    TForm1 window(std::move(seams));
    window.Timer1->stop();
    window.show();
    double gap = 0;
    if (timeUntil(
            window, &TForm1::treeFillFinished, [&] { window.Timer1Timer(); }, gap) < 0)
        return 1;
    auto list = [&](const QString& node) {
        QTreeWidgetItem* item = nodeNamed(window, node);
        return item != nullptr && timeUntil(
                                      window, &TForm1::songListFillFinished,
                                      [&] { window.TreeView1->setCurrentItem(item); }, gap) >= 0;
    };
    if (!list(window.catalogue().PlaylistNames.value(0))) return 1;
    const int rowsBefore = window.songListModel()->rowCount();

    auto deleteSelected = [&](double& longestGap) {
        return timeUntil(
            window, &TForm1::commandFinished, [&] { window.menus().DelSongs1->trigger(); },
            longestGap);
    };
    dialogs.answer = false;
    selectSpread(window, deletedPerStep);
    double noGap = 0;
    const double noMs = deleteSelected(noGap);
    const double noCpu = lastGuiCpuMs;
    const int rowsAfterNo = window.songListModel()->rowCount();

    dialogs.answer = true;
    selectSpread(window, deletedPerStep);
    const int files = makeSelectedFiles(window, root);
    double yesGap = 0;
    const double yesMs = deleteSelected(yesGap);
    const double yesCpu = lastGuiCpuMs;
    const int rowsAfterYes = window.songListModel()->rowCount();

    if (!list("Favourites")) return 1;
    const int favouritesBefore = window.songListModel()->rowCount();
    selectSpread(window, 10);
    double playlistGap = 0;
    const double playlistMs = deleteSelected(playlistGap);
    const double playlistCpu = lastGuiCpuMs;
    const int favouritesAfter = window.songListModel()->rowCount();

    std::printf("database: %d tracks, %.1f MB; %d rows listed\n", trackCount, bytes.size() / 1e6,
                rowsBefore);
    const char* format = "%-30s %7.1f ms, longest GUI gap %6.1f ms, GUI CPU %6.1f ms (%s)\n";
    std::printf(format, "1,000 from the library, No", noMs, noGap, noCpu,
                qPrintable(QStringLiteral("%1 rows left").arg(rowsAfterNo)));
    std::printf(format, qPrintable(QStringLiteral("1,000 more, Yes, %1 files").arg(files)), yesMs,
                yesGap, yesCpu, qPrintable(QStringLiteral("%1 rows left").arg(rowsAfterYes)));
    std::printf(
        format, "10 from a playlist", playlistMs, playlistGap, playlistCpu,
        qPrintable(QStringLiteral("%1 -> %2 rows").arg(favouritesBefore).arg(favouritesAfter)));
    const bool ok = noMs >= 0 && noMs < 1000 && noGap <= 50 && yesMs >= 0 && yesGap <= 50 &&
                    playlistMs >= 0 && playlistMs < 1000 && playlistGap <= 50 &&
                    rowsAfterNo == rowsBefore - deletedPerStep &&
                    rowsAfterYes == rowsAfterNo - deletedPerStep;
    std::printf("%s\n", ok ? "within targets (1 s, 50 ms)" : "OUTSIDE the targets (1 s, 50 ms)");
    platform::setDialogs(nullptr);
    platform::OverrideProgramFolder(QString());
    return ok ? 0 : 1;
}

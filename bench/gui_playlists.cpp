// How quickly the playlist commands of the main window end, and whether the
// GUI thread stays free meanwhile, with the 40,000-track synthetic database
// on a fake removable volume (offscreen platform). Once the device is bound
// and the master playlist listed:
//   1. "New" playlist (the rewrite and the titles read again, to the new
//      node selected with its caption open);
//   2. the rename typed into that caption;
//   3. "Add to" that playlist with one song selected, then with every song;
//   4. "Delete" of that playlist (selected and listed first).
// A 0 ms timer records the longest gap between two event-loop iterations
// during each, and how much of it was the GUI thread's own CPU time (the rest
// is time it waited for a processor: on a shared machine the idle baseline
// shows how much that alone costs). The workers' CPU time is every other
// thread's; the rest of a step's time is mostly the synced write of the whole
// database. Targets: each under 1 s, no gap over 50 ms.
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
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdio>
#include <ctime>

using tlapp::TForm1;

namespace {

constexpr int trackCount = 40000;

struct Figure {
    double ms = -1;
    double gapMs = 0;
    double cpuGapMs = 0;
    double workerCpuMs = 0;  // the CPU time of every thread but the GUI thread
    bool within() const { return ms >= 0 && ms < 1000 && gapMs <= 50; }
};

// Runs the event loop until `signal` of `window` arrives; the time from
// `action` (run inside the loop) to the signal, and the longest gap.
template <typename Signal, typename Action>
Figure timeUntil(TForm1& window, Signal signal, Action action) {
    benchsupport::GapMeter gaps(0);
    QElapsedTimer clock;
    Figure figure;
    QEventLoop loop;
    qint64 cpuStart = 0;
    const auto workerCpu = [] {
        return benchsupport::CpuNs(CLOCK_PROCESS_CPUTIME_ID) -
               benchsupport::CpuNs(CLOCK_THREAD_CPUTIME_ID);
    };
    QObject::connect(&window, signal, &loop, [&] {
        figure.ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        figure.workerCpuMs = double(workerCpu() - cpuStart) / 1e6;
        loop.quit();
    });
    QTimer::singleShot(10, &loop, [&] {
        clock.start();
        cpuStart = workerCpu();
        action();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    gaps.start();
    loop.exec();
    figure.gapMs = gaps.stopMs();
    figure.cpuGapMs = gaps.longestCpuMs();
    return figure;
}

QTreeWidgetItem* nodeNamed(const TForm1& window, const QString& text) {
    for (int i = 0; i < window.rootNode()->childCount(); ++i) {
        if (window.rootNode()->child(i)->text(0) == text) return window.rootNode()->child(i);
    }
    return nullptr;
}

QAction* addToEntry(TForm1& window, const QString& title) {
    window.PopupMenu2Popup();
    for (QAction* item : window.menus().SongIDToPlaylist1->actions()) {
        if (item->data().toString() == title) return item;
    }
    return nullptr;
}

void print(const char* what, const Figure& figure) {
    std::printf(
        "%-26s %7.1f ms (workers' CPU %6.1f ms); longest GUI gap %5.1f ms (own work %5.1f ms)\n",
        what, figure.ms, figure.workerCpuMs, figure.gapMs, figure.cpuGapMs);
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
    window.Timer1->stop();  // the bench scans itself, once
    window.show();

    timeUntil(window, &TForm1::treeFillFinished, [&] { window.Timer1Timer(); });
    const QString masterTitle = window.catalogue().PlaylistNames.value(0);
    QTreeWidgetItem* master = nodeNamed(window, masterTitle);
    if (master == nullptr) {
        std::fprintf(stderr, "the master playlist is not in the tree\n");
        return 1;
    }
    timeUntil(window, &TForm1::songListFillFinished,
              [&] { window.TreeView1->setCurrentItem(master); });
    const int rows = window.SongPlayList->model()->rowCount();

    // The same measure over a second in which the window does nothing: on a
    // shared machine, what other processes alone cost the GUI thread.
    const Figure idle = timeUntil(window, &TForm1::commandFinished, [&] {
        QTimer::singleShot(1000, &window, [&] { emit window.commandFinished(); });
    });
    const Figure created =
        timeUntil(window, &TForm1::commandFinished, [&] { window.menus().N3->trigger(); });
    auto* editor = window.TreeView1->findChild<QLineEdit*>();
    if (editor == nullptr || !editor->isVisible()) {
        std::fprintf(stderr, "the new playlist's caption is not open for editing\n");
        return 1;
    }
    // Its (empty) song list is filled meanwhile; the rename waits for it.
    QElapsedTimer settle;
    settle.start();
    while (window.DbBusy && settle.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const QString title = QStringLiteral("Bench list");
    const Figure renamed = timeUntil(window, &TForm1::commandFinished, [&] {
        editor->setText(title);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
    });

    // Back to the master playlist's songs for "Add to" (the tree's nodes are
    // new since the new playlist).
    timeUntil(window, &TForm1::songListFillFinished,
              [&] { window.TreeView1->setCurrentItem(nodeNamed(window, masterTitle)); });
    window.SongPlayList->setCurrentIndex(window.SongPlayList->model()->index(rows / 2, 0));
    QAction* entry = addToEntry(window, title);
    if (entry == nullptr) {
        std::fprintf(stderr, "\"Add to\" does not offer the new playlist\n");
        return 1;
    }
    const Figure addedOne = timeUntil(window, &TForm1::commandFinished, [&] { entry->trigger(); });
    window.SongPlayList->selectAll();
    entry = addToEntry(window, title);
    const Figure addedAll = timeUntil(window, &TForm1::commandFinished, [&] { entry->trigger(); });

    timeUntil(window, &TForm1::songListFillFinished,
              [&] { window.TreeView1->setCurrentItem(nodeNamed(window, title)); });
    const int listed = window.SongPlayList->model()->rowCount();
    const Figure deleted = timeUntil(window, &TForm1::commandFinished, [&] {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(window.TreeView1, &release);
    });
    const bool gone = nodeNamed(window, title) == nullptr;

    std::printf("database: %d tracks, %.1f MB; master playlist listed with %d rows\n", trackCount,
                bytes.size() / 1e6, rows);
    print("idle second (baseline):", idle);
    print("new (selected, in edit):", created);
    print("rename in the tree:", renamed);
    print("add to, one song:", addedOne);
    print("add to, every song:", addedAll);
    std::printf("  (the playlist then listed %d songs)\n", listed);
    print("delete playlist:", deleted);
    const bool ok = created.within() && renamed.within() && addedOne.within() &&
                    addedAll.within() && deleted.within() && listed == rows && gone;
    std::printf("%s\n", ok ? "within targets (1 s, 50 ms)" : "OUTSIDE the targets (1 s, 50 ms)");
    platform::setDialogs(nullptr);
    platform::OverrideProgramFolder(QString());
    return ok ? 0 : 1;
}

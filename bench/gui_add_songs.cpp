// Adding small music files from the main window to a large library: the menu's
// Add Song(s) with the files chosen in the (stand-in) open dialog, to the end
// of the refresh, against `cp` of the same files; and whether the GUI thread
// stays free meanwhile (a 0 ms timer records the longest gap between two turns
// of the event loop). Offscreen platform, synthetic database with its index.
// Run by hand on a Release build:
//   gui_add_songs [fileCount] [trackCount]
// Targets: the whole command within 1.5 x cp + 2 s; no gap over 50 ms.
#include "app/window/TForm1.h"
#include "bench/support/IndexedLibrary.h"
#include "bench/support/WindowBench.h"
#include "core/AddSongsJob.h"
#include "core/LibrarySession.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/volumes/Volume.h"
#include "tests/support/DbImageBuilder.h"
#include "tests/support/PcmWav.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>

using tlapp::TForm1;

namespace {

// `count` MP3 files of two seconds (lame once, then copies with their own
// titles in an ID3v1 tag).
QStringList MakeMp3Files(const QString& folder, int count) {
    const QString wav = folder + QStringLiteral("/tone.wav");
    const QString mp3 = folder + QStringLiteral("/tone.mp3");
    if (!benchsupport::WriteBenchFile(wav, dbtest::PcmWav(44100, 1, 2.0)) ||
        QProcess::execute(QStringLiteral("lame"), {"--quiet", "-b", "128", wav, mp3}) != 0) {
        return {};
    }
    QFile source(mp3);
    if (!source.open(QIODevice::ReadOnly)) return {};
    const QByteArray audio = source.readAll();
    QFile::remove(wav);
    QFile::remove(mp3);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QByteArray tag =
            "TAG" + QByteArray("Song ").append(QByteArray::number(i)).leftJustified(30, '\0') +
            QByteArray("Bench Artist").leftJustified(30, '\0') +
            QByteArray("Bench Album").leftJustified(30, '\0') + "2024" + QByteArray(30, '\0') +
            char(17);
        const QString path = folder + QStringLiteral("/song%1.mp3").arg(i, 4, 10, QLatin1Char('0'));
        if (!benchsupport::WriteBenchFile(path, audio + tag)) return {};
        files << path;
    }
    return files;
}

// `cp FILES... folder`; with `synced`, then `sync` of each copy, for the
// durability the batch gives each file (it syncs every copy before the
// database names it).
double CpMs(const QStringList& files, const QString& folder, bool synced) {
    QDir().mkpath(folder);
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(QStringLiteral("cp"), files + QStringList{folder});
    if (synced) {
        QStringList copies;
        for (const QString& file : files)
            copies << folder + u'/' + QFileInfo(file).fileName();
        QProcess::execute(QStringLiteral("sync"), copies);
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs the event loop from `action` until `signal` of `window`; the time in
// ms (-1: not within two minutes) and the longest gap.
template <typename Signal, typename Action>
double TimeUntil(TForm1& window, Signal signal, Action action, double& longestGapMs,
                 double* gapEndedAtMs = nullptr) {
    benchsupport::GapMeter gaps(1);  // not 0: a spinning GUI thread would take the batch's core
    QElapsedTimer clock;
    double elapsed = -1;
    QEventLoop loop;
    QObject::connect(&window, signal, &loop, [&] {
        elapsed = double(clock.nsecsElapsed()) / 1e6;
        loop.quit();
    });
    QTimer::singleShot(10, &loop, [&] {
        clock.start();
        action();
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    gaps.start();
    loop.exec();
    longestGapMs = gaps.stopMs();
    if (gapEndedAtMs) *gapEndedAtMs = gaps.longestEndedAtMs();
    return elapsed;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int fileCount = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int trackCount = argc > 2 ? std::atoi(argv[2]) : 40000;

    QTemporaryDir folder;
    QDir().mkpath(folder.path() + "/sources");
    const QStringList sources = MakeMp3Files(folder.path() + "/sources", fileCount);
    if (sources.isEmpty()) {
        std::fprintf(stderr, "gui_add_songs: lame is needed to make the MP3 files\n");
        return 1;
    }
    benchsupport::BenchDialogs dialogs;
    dialogs.openFiles = sources;
    platform::setDialogs(&dialogs);

    const QByteArray bytes =
        benchsupport::WithIndexChunks(dbtest::BuildSyntheticDatabase(trackCount));
    const QString root = benchsupport::PrepareWindowDevice(folder.path(), bytes, true);
    if (root.isEmpty()) return 1;

    TForm1::Seams seams;
    seams.volumes = std::make_unique<benchsupport::OneVolume>(root);
    TForm1 window(std::move(seams));
    window.Timer1->stop();  // the bench scans itself, once
    window.show();
    double fillGap = 0;
    if (TimeUntil(
            window, &TForm1::treeFillFinished, [&] { window.Timer1Timer(); }, fillGap) < 0) {
        std::fprintf(stderr, "gui_add_songs: the library was not shown\n");
        return 1;
    }

    const double cp = CpMs(sources, folder.path() + "/cp", false);
    const double cpSync = CpMs(sources, folder.path() + "/cp-sync", true);
    double addGap = 0, gapEndedAtMs = 0;
    QElapsedTimer sinceTrigger;
    double lastCopyMs = -1;
    const double addMs = TimeUntil(
        window, &TForm1::commandFinished,
        [&] {
            sinceTrigger.start();
            window.menus().ADD1->trigger();
            auto* job = window.session()->runner().findChild<tlcore::AddSongsJob*>();
            if (job == nullptr) return;
            QObject::connect(job, &tlcore::AddSongsJob::batchEnded, &window,
                             [&] { lastCopyMs = double(sinceTrigger.nsecsElapsed()) / 1e6; });
        },
        addGap, &gapEndedAtMs);
    const int added = int(window.catalogue().SongList.size()) - trackCount;

    std::printf("%d MP3 files of %.1f kB, database of %d tracks (%.1f MB)\n", fileCount,
                double(QFileInfo(sources.first()).size()) / 1e3, trackCount, bytes.size() / 1e6);
    std::printf("cp of the files:                   %8.1f ms\n", cp);
    std::printf("cp of the files, then sync of each: %8.1f ms\n", cpSync);
    std::printf(
        "Add Song(s) to the refreshed views: %8.1f ms (%d added), longest GUI gap %.1f ms\n", addMs,
        added, addGap);
    const double budget = 1.5 * cp + 2000;
    const bool ok = addMs >= 0 && added == fileCount && addMs <= budget && addGap < 50;
    std::printf("  the longest gap ended %.1f ms after the start\n", gapEndedAtMs);
    std::printf("  of which the files copied and the last slice committed: %8.1f ms\n", lastCopyMs);
    std::printf("  the tracks read again and the views refreshed:          %8.1f ms\n",
                addMs - lastCopyMs);
    std::printf("budget 1.5 x cp + 2 s = %.1f ms, gap < 50 ms: %s\n", budget,
                ok ? "met" : "NOT met");
    platform::setDialogs(nullptr);
    platform::OverrideProgramFolder(QString());
    return ok ? 0 : 1;
}

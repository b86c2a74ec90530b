// Times what the window program does after a device is found: ReadPlaylistNames,
// ReadCatalogue and ReadPlaylistTrackIds of the master playlist, through the
// file-reading entry points, on synthetic databases of 1,000, 10,000 and
// 40,000 tracks written to disk. libgpod's itdb_parse_file reads the same files
// for comparison. Each measurement runs in a fresh process of its own so its
// peak RSS growth (VmHWM minus the resident size before the read) belongs
// to that reader alone.
//
//   bench_read_catalogue [--repeat N] [--sizes 1000,10000,40000] [--keep FOLDER]
//
// --keep writes the databases into FOLDER and leaves them there (for a
// profiler: bench_read_catalogue --measure engine FOLDER/iTunesDB-40000 5).
#include "db/CatalogueReaders.h"
#include "db/DbFileAccess.h"
#include "tests/support/DbImageBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#ifdef TRACKLARK_BENCH_HAS_LIBGPOD
#include <gpod/itdb.h>
#endif

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

struct Measurement {
    double bestMs = 0;     // wall clock
    double medianMs = 0;   // wall clock
    double bestCpuMs = 0;  // CPU time of the process: steadier on a busy machine
    double peakGrowthMb = 0;
    bool ok = false;
};

// A field of /proc/self/status in MB ("VmRSS", "VmHWM"). VmHWM is the peak of
// this process image alone: ru_maxrss would carry over the parent's peak
// across fork and exec.
double StatusFieldMb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() / 1024.0;  // kB
        }
    }
    return 0;
}

double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

bool ReadWithEngine(const QString& file) {
    QStringList names;
    QStringList ordinary;
    std::vector<tldb::TSongInfo> songs;
    QStringList songIds;
    QStringList fileTypes;
    QStringList masterIds;
    bool ordinaryShown = false;
    return tldb::ReadPlaylistNames(file, names, ordinary) && !names.isEmpty() &&
           tldb::ReadCatalogue(file, songs, songIds, fileTypes) &&
           tldb::ReadPlaylistTrackIds(file, names.first(), masterIds, ordinaryShown) &&
           qsizetype(songs.size()) == masterIds.size();
}

// The same three walks over one read of the file: what a caller holding the
// bytes already (DbFileAccess) would pay, to tell reading from walking.
bool ReadWithEngineOnce(const QString& file) {
    const QByteArray bytes = tldb::ReadDbFile(file);
    const tldb::ByteView view(bytes);
    QStringList names;
    QStringList ordinary;
    std::vector<tldb::TSongInfo> songs;
    QStringList songIds;
    QStringList fileTypes;
    QStringList masterIds;
    bool ordinaryShown = false;
    tldb::ReadPlaylistNamesFrom(view, names, ordinary);
    if (names.isEmpty()) return false;
    tldb::ReadCatalogueFrom(view, songs, songIds, fileTypes);
    tldb::ReadPlaylistTrackIdsFrom(view, names.first(), masterIds, ordinaryShown);
    return qsizetype(songs.size()) == masterIds.size();
}

bool ReadWithGpod(const QString& file) {
#ifndef TRACKLARK_BENCH_HAS_LIBGPOD
    (void)file;
    return false;
#else
    GError* error = nullptr;
    Itdb_iTunesDB* itdb = itdb_parse_file(file.toLocal8Bit().constData(), &error);
    if (error) g_error_free(error);
    if (!itdb) return false;
    itdb_free(itdb);
    return true;
#endif
}

// Runs in the child process (reader "engine", "engine-once" or "libgpod"): times `repeat` reads and
// prints one line.
int Measure(const QString& reader, const QString& file, int repeat) {
    const double residentBefore = StatusFieldMb("VmRSS");
    std::vector<double> times;
    std::vector<double> cpuTimes;
    bool ok = true;
    for (int i = 0; i < repeat && ok; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = CpuMs();
        if (reader == QLatin1String("engine")) {
            ok = ReadWithEngine(file);
        } else if (reader == QLatin1String("engine-once")) {
            ok = ReadWithEngineOnce(file);
        } else {
            ok = ReadWithGpod(file);
        }
        cpuTimes.push_back(CpuMs() - cpuBefore);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    std::printf("%d %.3f %.3f %.3f %.3f\n", ok ? 1 : 0, times.front(), times[times.size() / 2],
                cpuTimes.front(), StatusFieldMb("VmHWM") - residentBefore);
    return ok ? 0 : 1;
}

Measurement MeasureInChild(const QString& reader, const QString& file, int repeat) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--measure"), reader, file, QString::number(repeat)});
    Measurement result;
    if (!child.waitForFinished(600000)) return result;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 5) return result;
    result.ok = fields[0] == "1";
    result.bestMs = fields[1].toDouble();
    result.medianMs = fields[2].toDouble();
    result.bestCpuMs = fields[3].toDouble();
    result.peakGrowthMb = fields[4].toDouble();
    return result;
}

void Report(int tracks, double fileMb, const Measurement& ours, const Measurement& once,
            const Measurement& gpod) {
    std::printf(
        "%7d  %7.1f  %8.1f  %8.1f  %8.1f  %8.1f  %9.1f  %9.1f  %7.2f  %8.1f  %6.2f  %8.1f%s\n",
        tracks, fileMb, ours.bestMs, ours.medianMs, ours.bestCpuMs, once.bestCpuMs, gpod.medianMs,
        gpod.bestCpuMs, ours.bestCpuMs > 0 ? gpod.bestCpuMs / ours.bestCpuMs : 0.0,
        ours.peakGrowthMb, fileMb > 0 ? ours.peakGrowthMb / fileMb : 0.0, gpod.peakGrowthMb,
        ours.ok && once.ok && gpod.ok ? "" : "  (a reader failed)");
}

int RunAll(const std::vector<int>& sizes, int repeat, const QString& keepFolder) {
    QTemporaryDir tempDir;
    const QDir dir(keepFolder.isEmpty() ? tempDir.path() : keepFolder);
    std::printf(
        "Readers: ReadPlaylistNames + ReadCatalogue + ReadPlaylistTrackIds(master), "
        "%d runs each, fresh process per reader and size\n",
        repeat);
    std::printf("%7s  %7s  %8s  %8s  %8s  %8s  %9s  %9s  %7s  %8s  %6s  %8s\n", "tracks", "file",
                "ours", "ours", "ours", "1 read", "libgpod", "libgpod", "libgpod", "ours", "peak",
                "libgpod");
    std::printf("%7s  %7s  %8s  %8s  %8s  %8s  %9s  %9s  %7s  %8s  %6s  %8s\n", "", "MB", "best ms",
                "med ms", "CPU ms", "CPU ms", "med ms", "CPU ms", "/ours", "peak MB", "/file",
                "peak MB");
    for (int tracks : sizes) {
        const QString file = dir.filePath(QStringLiteral("iTunesDB-%1").arg(tracks));
        {
            QFile out(file);
            const QByteArray bytes = dbtest::BuildSyntheticDatabase(tracks);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return 2;
        }
        const double fileMb = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
        const Measurement ours = MeasureInChild(QStringLiteral("engine"), file, repeat);
        const Measurement once = MeasureInChild(QStringLiteral("engine-once"), file, repeat);
        const Measurement gpod = MeasureInChild(QStringLiteral("libgpod"), file, repeat);
        Report(tracks, fileMb, ours, once, gpod);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 5 && args[1] == QLatin1String("--measure")) {
        return Measure(args[2], args[3], args[4].toInt());
    }
    int repeat = 5;
    QString keepFolder;
    std::vector<int> sizes = {1000, 10000, 40000};
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--repeat")) repeat = std::max(1, args[i + 1].toInt());
        if (args[i] == QLatin1String("--keep")) keepFolder = args[i + 1];
        if (args[i] == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString& size : args[i + 1].split(QLatin1Char(',')))
                sizes.push_back(size.toInt());
        }
    }
    return RunAll(sizes, repeat, keepFolder);
}

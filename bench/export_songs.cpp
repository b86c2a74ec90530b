// Copying songs out of a device into a folder (ExportSongs: names from tags,
// a temporary file per song, fsync, rename) against cp of the same files into
// a folder, with and without a sync afterwards (cp leaves its copies in the
// page cache; ours are on the disk when the run ends). Run by hand on a
// Release build:
//   export_songs [songCount] [megabytesPerSong] [runs]
#include "edit/ExportSongs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Device {
    QStringList files;  // full paths, for cp
    std::vector<tledit::ExportSong> songs;
};

// `count` files of `bytes` each, spread over the music folders as a device
// holds them; each starts with its own number so no two are alike.
Device MakeDevice(const QString& root, int count, qint64 bytes) {
    Device device;
    QByteArray body(bytes, 'm');
    for (int i = 0; i < count; ++i) {
        const QString folder = QStringLiteral("F%1").arg(i % 40, 2, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("S%1.mp3").arg(i, 4, 10, QLatin1Char('0'));
        const QString path = root + QStringLiteral("/iPod_Control/Music/") + folder + u'/' + name;
        QDir().mkpath(root + QStringLiteral("/iPod_Control/Music/") + folder);
        const QByteArray number = QByteArray::number(i);
        std::copy(number.begin(), number.end(), body.begin());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size()) return {};
        device.files << path;
        device.songs.push_back({{QStringLiteral("Song %1").arg(i), QStringLiteral("Bench Album"),
                                 QStringLiteral("Bench Artist")},
                                QStringLiteral(":iPod_Control:Music:%1:%2").arg(folder, name)});
    }
    return device;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double TimeCp(const Device& device, const QString& target, bool sync) {
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(QStringLiteral("cp"),
                      QStringList{QStringLiteral("-t"), target} + device.files);
    if (sync) QProcess::execute(QStringLiteral("sync"), {QStringLiteral("-f"), target});
    return double(timer.nsecsElapsed()) / 1e6;
}

double TimeExport(const Device& device, const QString& root, const QString& target, bool& ok) {
    tledit::ExportRequest request;
    request.deviceRoot = root;
    request.targetFolder = target;
    request.rule.delimiter = QStringLiteral("-");
    request.songs = device.songs;
    QElapsedTimer timer;
    timer.start();
    const tledit::ExportSummary summary = tledit::ExportSongs(request);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    ok = summary.copied == int(device.songs.size());
    return ms;
}

// A fresh, empty folder for one run; the last run's copies are removed and
// flushed first, so no run pays for another's write-back.
QString FreshFolder(const QString& base, const QString& name) {
    QDir(base + u'/' + name).removeRecursively();
    QProcess::execute(QStringLiteral("sync"), {QStringLiteral("-f"), base});
    QDir().mkpath(base + u'/' + name);
    return base + u'/' + name;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int count = args.size() > 1 ? args[1].toInt() : 1000;
    const int megabytes = args.size() > 2 ? args[2].toInt() : 5;
    const int runs = args.size() > 3 ? args[3].toInt() : 3;

    QTemporaryDir work(QDir::currentPath() + QStringLiteral("/export-bench-XXXXXX"));
    const QString root = work.filePath(QStringLiteral("device"));
    const Device device = MakeDevice(root, count, qint64(megabytes) << 20);
    if (device.songs.empty()) {
        std::fprintf(stderr, "export_songs: cannot make the device files\n");
        return 1;
    }
    std::vector<double> cp, cpSync, ours;
    for (int run = 0; run < runs; ++run) {
        cp.push_back(TimeCp(device, FreshFolder(work.path(), QStringLiteral("cp")), false));
        cpSync.push_back(TimeCp(device, FreshFolder(work.path(), QStringLiteral("cps")), true));
        bool ok = false;
        ours.push_back(
            TimeExport(device, root, FreshFolder(work.path(), QStringLiteral("ours")), ok));
        if (!ok) {
            std::fprintf(stderr, "export_songs: not every song was copied\n");
            return 1;
        }
    }
    const double cpMs = Median(cp), cpSyncMs = Median(cpSync), oursMs = Median(ours);
    std::printf("%d songs of %d MB, %d runs, medians:\n", count, megabytes, runs);
    std::printf("  cp of the files:              %9.1f ms\n", cpMs);
    std::printf("  cp, then sync:                %9.1f ms\n", cpSyncMs);
    std::printf("  ExportSongs (fsync per song): %9.1f ms = %.2f x cp, %.2f x cp+sync\n", oursMs,
                oursMs / cpMs, oursMs / cpSyncMs);
    return 0;
}

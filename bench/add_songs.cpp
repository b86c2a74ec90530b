// Adding 100 small MP3 files to a 40,000-track library: the whole batch
// (music copying, tag reading, database load, edit, index rebuild and atomic
// commit) against copying the same files with cp, and the database half on
// its own. Run by hand on a Release build:
//   add_songs [fileCount] [trackCount] [runs]
#include "bench/support/IndexedLibrary.h"
#include "db/ChunkTree.h"
#include "db/DbEditBuffer.h"
#include "db/DbLayout.h"
#include "edit/AddFilesToDevice.h"
#include "edit/AddTracks.h"
#include "edit/LibraryIndex.h"
#include "edit/NewTrackFromMedia.h"
#include "edit/PlaylistSections.h"
#include "edit/WritableDatabase.h"
#include "language/AddSongTexts.h"
#include "media/MediaFacts.h"
#include "tests/support/DbImageBuilder.h"
#include "tests/support/PcmWav.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

// True only when the file opened and every byte was written; a short write counts as failure.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// `count` tagged MP3 files of a few seconds each (lame once, then copies with
// their own titles in the ID3v1 tag).
QStringList MakeMp3Files(const QString& folder, int count) {
    const QString wav = folder + QStringLiteral("/tone.wav");
    const QString mp3 = folder + QStringLiteral("/tone.mp3");
    // The tone is encoded with lame only once. A failed WAV write or lame run returns an empty
    // list, which main reports and stops on.
    if (!WriteFile(wav, dbtest::PcmWav(44100, 1, 3.0)) ||
        QProcess::execute(QStringLiteral("lame"), {"--quiet", "-b", "128", wav, mp3}) != 0) {
        return {};
    }
    QFile source(mp3);
    if (!source.open(QIODevice::ReadOnly)) return {};
    const QByteArray audio = source.readAll();
    QStringList files;
    for (int i = 0; i < count; ++i) {
        // Appends a 128-byte ID3v1.1 tag: "TAG", then 30 zero-padded bytes each for title, artist
        // and album, a 4-byte year, 28 comment bytes, a zero byte, the track number i % 100 + 1 (1
        // to 100), and a final genre byte. The copies differ only in the tag, so song7's title is
        // "Song 7".
        QByteArray tag = "TAG" +
                         QByteArray("Song ").append(QByteArray::number(i)).leftJustified(30, '\0') +
                         QByteArray("Bench Artist").leftJustified(30, '\0') +
                         QByteArray("Bench Album").leftJustified(30, '\0') + "2024" +
                         QByteArray(28, '\0') + '\0' + char(i % 100 + 1) + char(17);
        // The three-digit zero padding (song007.mp3) keeps up to 1,000 files in numeric order.
        const QString path = folder + QStringLiteral("/song%1.mp3").arg(i, 3, 10, QLatin1Char('0'));
        if (!WriteFile(path, audio + tag)) return {};
        files << path;
    }
    return files;
}

// Builds the device folders and writes the database. Returns the database path, or an empty string
// when the write fails.
QString MakeDevice(const QString& root, const QByteArray& database) {
    QDir().mkpath(root + QStringLiteral("/iPod_Control/iTunes"));
    QDir().mkpath(root + QStringLiteral("/iPod_Control/Music/F07"));
    const QString dbFile = root + QStringLiteral("/iPod_Control/iTunes/iTunesDB");
    return WriteFile(dbFile, database) ? dbFile : QString();
}

// Notes when the first file starts (the database is loaded by then) and when
// the last file was copied and read (the rest of the batch is the edit and
// the commit of the database).
struct CopyClock final : tledit::AddProgress {
    explicit CopyClock(const QElapsedTimer& batchTimer) : timer(batchTimer) {}
    // Only the first call is kept, with -1 meaning "not yet", so later files do not move this
    // time.
    void Adding(const QString&) override {
        if (firstStatusMs < 0) firstStatusMs = double(timer.nsecsElapsed()) / 1e6;
    }
    // Overwritten for each file, so it ends as the time the last file was copied.
    void Copied(const QString&) override { lastCopyDoneMs = double(timer.nsecsElapsed()) / 1e6; }
    const QElapsedTimer& timer;
    double firstStatusMs = -1;  // the database is loaded, the first file starts
    double lastCopyDoneMs = 0;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // Needs at least one value. With an even count it takes the upper middle; e.g. 4 runs give
    // index 2.
    return values[values.size() / 2];
}

// Processor time (user + system) of this process or of its finished children,
// milliseconds: on a shared machine it varies less than the wall time.
double CpuMs(int who) {
    rusage usage{};
    // RUSAGE_CHILDREN counts only children that have been waited for. QProcess::execute waits, so
    // the difference taken around it covers the cp process.
    getrusage(who, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
};

// `cp FILES... folder`.
Timing CopyWithCp(const QStringList& files, const QString& folder) {
    QDir().mkpath(folder);
    const double cpuBefore = CpuMs(RUSAGE_CHILDREN);
    QElapsedTimer timer;
    timer.start();
    // Blocks until cp exits; its exit code is not checked, so the time is recorded either way.
    QProcess::execute(QStringLiteral("cp"), files + QStringList{folder});
    return {double(timer.nsecsElapsed()) / 1e6, CpuMs(RUSAGE_CHILDREN) - cpuBefore};
}

// The database half alone: load, add the tracks (chunks, items, index), commit.
double DatabaseHalf(const QString& dbFile, const QStringList& files) {
    std::vector<tledit::NewTrackFacts> batch;
    // Tags are read before the timer starts, so only load, edit and commit are timed. The
    // locations name files that are never copied, because only the records matter here.
    for (int i = 0; i < files.size(); ++i) {
        const QString location =
            QStringLiteral(":iPod_Control:Music:F07:B%1.mp3").arg(i, 3, 10, QLatin1Char('0'));
        batch.push_back(tledit::NewTrackFromMedia(
            tlmedia::ReadMediaFacts(files[i], tlmedia::MediaKind::Mp3),
            QStringLiteral("MPEG audio file"), location, QFileInfo(files[i]).size()));
    }
    QElapsedTimer timer;
    timer.start();
    tldb::DbEditBuffer buffer = tledit::OpenDatabaseForWriting(dbFile);
    tledit::AddTracksIn(buffer, batch, QStringLiteral("Playlist 1"), [] { return 3000000000u; });
    buffer.Commit();
    return double(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Missing arguments take the defaults; non-numeric ones become 0 through atoi.
    const int fileCount = argc > 1 ? std::atoi(argv[1]) : 100;
    const int trackCount = argc > 2 ? std::atoi(argv[2]) : 40000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;

    QTemporaryDir work;
    QDir().mkpath(work.filePath(QStringLiteral("sources")));
    const QStringList sources = MakeMp3Files(work.filePath(QStringLiteral("sources")), fileCount);
    if (sources.isEmpty()) {
        std::fprintf(stderr, "add_songs: lame is needed to make the MP3 files\n");
        return 1;
    }
    // The same synthetic database bytes are written fresh into each run's device, so every batch
    // adds to an unchanged library.
    const QByteArray database =
        benchsupport::WithIndexChunks(dbtest::BuildSyntheticDatabase(trackCount));
    qint64 sourceBytes = 0;
    for (const QString& file : sources)
        sourceBytes += QFileInfo(file).size();
    std::printf("%d MP3 files (%.1f kB each), database of %d tracks (%.1f MB), %d runs, medians:\n",
                fileCount, double(sourceBytes) / fileCount / 1e3, trackCount,
                double(database.size()) / 1e6, runs);

    std::vector<double> cpMs, cpCpuMs, batchMs, batchCpuMs, loadMs, copyingMs, databaseMs;
    for (int run = 0; run < runs; ++run) {
        // Each run gets its own device and cp folders, so no run sees files or tracks from an
        // earlier one.
        const QString root = work.filePath(QStringLiteral("device%1").arg(run));
        const QString dbFile = MakeDevice(root, database);
        const Timing cp = CopyWithCp(sources, work.filePath(QStringLiteral("cp%1").arg(run)));
        cpMs.push_back(cp.wallMs);
        cpCpuMs.push_back(cp.cpuMs);

        tledit::AddEnvironment environment;
        environment.fileTypeText = tllang::FileTypeTexts(tllang::EnglishKeyLookup());
        QElapsedTimer timer;
        CopyClock clock(timer);
        environment.progress = &clock;
        // The baseline is taken just before the batch, so the difference is this process's
        // processor time for AddFilesToDevice alone.
        const double cpuBefore = CpuMs(RUSAGE_SELF);
        timer.start();
        const tledit::AddBatchResult result = tledit::AddFilesToDevice(
            {root, dbFile, sources, QStringLiteral("F07"), QStringLiteral("Playlist 1")},
            environment);
        batchMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        batchCpuMs.push_back(CpuMs(RUSAGE_SELF) - cpuBefore);
        // Load is the time until the first file starts. Copying spans from there to the last
        // copied file.
        loadMs.push_back(clock.firstStatusMs);
        copyingMs.push_back(clock.lastCopyDoneMs - clock.firstStatusMs);
        // A failed batch, or an added count other than fileCount, ends the benchmark, so the
        // medians cover only complete batches.
        if (!result.status || result.AddedCount() != fileCount) {
            std::fprintf(stderr, "add_songs: the batch failed: %s\n",
                         qPrintable(result.status.message));
            return 1;
        }
        // The database half runs on a second device holding the original database, not the one the
        // batch just changed, so it adds the same tracks to the same library.
        databaseMs.push_back(
            DatabaseHalf(MakeDevice(root + QStringLiteral("-db"), database), sources));
        // Removing both devices after each run keeps only one run's device copies on disk. The cp
        // folders stay until the temporary directory is removed.
        QDir(root).removeRecursively();
        QDir(root + QStringLiteral("-db")).removeRecursively();
    }
    const double cp = Median(cpMs), batch = Median(batchMs), load = Median(loadMs),
                 copying = Median(copyingMs), db = Median(databaseMs);
    std::printf("  cp of the files:                      %8.1f ms (processor %.1f ms)\n", cp,
                Median(cpCpuMs));
    std::printf("  whole batch (AddFilesToDevice):       %8.1f ms (processor %.1f ms)\n", batch,
                Median(batchCpuMs));
    std::printf("    database load:                           %8.1f ms\n", load);
    std::printf("    copies and tags of the files:            %8.1f ms = %.2f x cp\n", copying,
                copying / cp);
    // The medians are taken separately, so this difference need not match any single run.
    std::printf("    after the last file (edit, index, commit): %8.1f ms\n",
                batch - load - copying);
    std::printf("  database half alone (load, edit, index, commit): %8.1f ms\n", db);
    // Met when the batch takes at most 1.5 × cp plus one second and the database half stays under
    // one second. For example, a cp time of 40 ms gives a budget of 1060 ms.
    std::printf("  budget 1.5 x cp + 1 s: %.1f ms -> %s\n", 1.5 * cp + 1000,
                batch <= 1.5 * cp + 1000 && db < 1000 ? "met" : "NOT met");
    return 0;
}

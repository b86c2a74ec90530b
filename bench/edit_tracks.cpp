// Deleting and adding tracks on a 40,000-track library, database part only:
// load, edit, library index rebuild and atomic commit, and the index rebuild
// on its own. Run by hand on a Release build:
//   edit_tracks [trackCount]
#include "bench/support/IndexedLibrary.h"
#include "db/ChunkTree.h"
#include "db/DbEditBuffer.h"
#include "db/DbLayout.h"
#include "db/DbText.h"
#include "edit/AddTracks.h"
#include "edit/DeleteSongs.h"
#include "edit/LibraryIndex.h"
#include "edit/PlaylistSections.h"
#include "tests/support/DbImageBuilder.h"
#include "tests/support/NewSongs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// Process CPU time adds up every thread of the process, so work done by helper threads is counted
// too. Seconds and nanoseconds are combined into one value in ms.
double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Median wall-clock and CPU milliseconds of `runs` runs of `work`. On a busy
// machine the CPU time is the steadier figure.
struct Timing {
    double wallMs;
    double cpuMs;
};

// Wall and CPU lists are sorted separately, so the two medians returned may come from different
// runs.
Timing Median(int runs, const std::function<void()>& setUp, const std::function<void()>& work) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        if (setUp) setUp();
        QElapsedTimer timer;
        const double cpuStart = CpuMs();
        timer.start();
        work();
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(CpuMs() - cpuStart);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

void Print(const char* what, Timing timing) {
    std::printf("%-50s %9.1f ms wall %9.1f ms CPU\n", what, timing.wallMs, timing.cpuMs);
}

std::vector<tledit::NewTrackFacts> HundredTracks() {
    return dbtest::NumberedSongs(dbtest::NewSong(QStringLiteral("New song"))
                                     .Artist(QStringLiteral("New Artist"))
                                     .Album(QStringLiteral("New Album"))
                                     .Genre(QStringLiteral("Pop"))
                                     .Location(QStringLiteral(":iPod_Control:Music:F12:N.mp3"))
                                     .FileSize(5'000'000)
                                     .Duration(200'000)
                                     .Audio(192, 44100),
                                 100);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // At least 1 track, even for a non-numeric argument, which atoi reads as 0.
    const int trackCount = argc > 1 ? std::max(1, atoi(argv[1])) : 40'000;
    const QByteArray library =
        benchsupport::WithIndexChunks(dbtest::BuildSyntheticDatabase(trackCount));
    std::printf("library: %d tracks, %.1f MB, five index pairs in each master playlist\n",
                trackCount, double(library.size()) / 1e6);

    const Timing rebuild = Median(5, {}, [&] {
        tldb::DbEditBuffer buffer(library, QStringLiteral("unused"));
        tledit::RebuildLibraryIndexes(buffer);
    });
    Print("index rebuild, 5 sort types x 2 sections", rebuild);
    // The CPU time is split evenly over the five sort types named in the label above.
    std::printf("  (%.1f ms CPU per sort type)\n", rebuild.cpuMs / 5);

    QTemporaryDir dir;
    const QString dbFile = dir.filePath(QStringLiteral("iTunesDB"));
    const auto writeLibrary = [&] {
        QFile file(dbFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(library) != library.size()) std::abort();
    };
    QStringList tenIds;
    std::vector<quint32> tenIdNumbers;
    for (int i = 0; i < 10; ++i) {
        // Ids spread over the library by a stride of 3989. For 40,000 tracks they are 100, 4089,
        // 8078, …, 36001, all distinct. On a tiny library they can repeat: with 1 track, all ten
        // are 100.
        tenIdNumbers.push_back(quint32(100 + (i * 3989) % trackCount));
        tenIds << QString::number(tenIdNumbers.back());
    }

    Print("delete 10 songs, in memory (with index)", Median(5, {}, [&] {
              tldb::DbEditBuffer buffer(library, QStringLiteral("unused"));
              tledit::DeleteSongsIn(buffer, tenIdNumbers, {});
          }));
    // writeLibrary restores the file before each run, so every run deletes the same ten songs from
    // the unedited library.
    Print("delete 10 songs, load + edit + index + commit", Median(5, writeLibrary, [&] {
              if (!tledit::DeleteSelectedSongs(dbFile, tenIds, {})) std::abort();
          }));

    const std::vector<tledit::NewTrackFacts> batch = HundredTracks();
    // A fixed clock, so every run stamps the new tracks with the same time and the runs stay
    // comparable.
    const tledit::MacClock clock = [] { return 3'800'000'000u; };
    Print("add 100 tracks, in memory (with index)", Median(5, {}, [&] {
              tldb::DbEditBuffer buffer(library, QStringLiteral("unused"));
              // Besides adding to the library, each run also puts the hundred tracks in the
              // "Favourites" playlist.
              tledit::AddTracksIn(buffer, batch, QStringLiteral("Favourites"), clock);
          }));
    Print("add 100 tracks, load + edit + index + commit", Median(5, writeLibrary, [&] {
              if (!tledit::AddTracksToDatabase(dbFile, batch, QStringLiteral("Favourites"), nullptr,
                                               clock))
                  std::abort();
          }));
    return 0;
}

// The single edits of records and playlists on a 40,000-track library, each
// timed as the user pays for it: load, edit in memory, (index rebuild where
// the edit needs one) and atomic commit. With libgpod present, the same edit
// done by libgpod (parse + change + write) for comparison. Run by hand on a
// Release build:
//   edit_records [trackCount] [--ours-only]
#include "bench/support/IndexedLibrary.h"
#include "db/ChunkTree.h"
#include "db/DbCheck.h"
#include "db/DbEditBuffer.h"
#include "db/DbLayout.h"
#include "edit/AddSongToPlaylist.h"
#include "edit/AppendNewPlaylist.h"
#include "edit/DeletePlaylist.h"
#include "edit/LibraryIndex.h"
#include "edit/PlaylistSections.h"
#include "edit/RenamePlaylist.h"
#include "edit/RewriteSongInfo.h"
#include "edit/SetSongRating.h"
#include "tests/support/DbImageBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#ifdef TRACKLARK_BENCH_HAS_LIBGPOD
#include <gpod/itdb.h>
#endif

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Each run calls setUp untimed, then times work alone. The sorted list's middle entry is returned,
// so one slow outlier does not move the figure. With an even run count this is the upper of the
// two middle values: for 4 runs it is index 2, the third-smallest.
double MedianMs(int runs, const std::function<void()>& setUp, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (setUp) setUp();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Aborts the whole bench on a failed status and prints its message, so a failed edit never shows
// up in the table as a quick one.
void Require(const tldb::DbStatus& status) {
    if (!status) {
        std::fprintf(stderr, "edit failed: %s\n", qPrintable(status.message));
        std::abort();
    }
}

// A named edit with our version, which takes the database file's path. When libgpod is built in,
// it also holds the same change applied to libgpod's parsed database, so both can be timed over
// the same file.
struct Edit {
    const char* name;
    std::function<void(const QString&)> ours;
#ifdef TRACKLARK_BENCH_HAS_LIBGPOD
    std::function<void(Itdb_iTunesDB*)> gpod;  // the same change on libgpod's parse
#endif
};

#ifdef TRACKLARK_BENCH_HAS_LIBGPOD
// Ids here are numeric (100 plus an offset), so the QString ids of the edits are converted with
// toUInt before lookup.
Itdb_Track* GpodTrack(Itdb_iTunesDB* db, quint32 id) {
    return itdb_track_by_id(db, id);
}
Itdb_Playlist* GpodPlaylist(Itdb_iTunesDB* db, const char* title) {
    return itdb_playlist_by_name(db, const_cast<gchar*>(title));
}

// Times libgpod's whole cycle: parse the file, apply the change, write the same file back, and
// free. This matches our load, edit and commit. A failed parse or write aborts, as Require does
// for ours.
void GpodEdit(const QString& file, const std::function<void(Itdb_iTunesDB*)>& change) {
    GError* error = nullptr;
    Itdb_iTunesDB* db = itdb_parse_file(file.toUtf8().constData(), &error);
    if (!db) std::abort();
    change(db);
    if (!itdb_write_file(db, file.toUtf8().constData(), &error)) std::abort();
    itdb_free(db);
}
#endif

// 10,000 ids (fewer on a small library), spread over the whole library.
QStringList ManyIds(int trackCount) {
    // count is capped at trackCount, and id i is 100 + i*trackCount/count. For 40,000 tracks the
    // step is 4: 100, 104, …, 40096. For 5,000 tracks every id from 100 to 5099 is used. The
    // product is taken in 64 bits because it can exceed int: 9,999 × 300,000 is about 3e9.
    const int count = std::min(10'000, trackCount);
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids << QString::number(100 + qint64(i) * trackCount / count);
    return ids;
}

std::vector<Edit> Edits(int trackCount) {
    // The song in the middle of the library: for 40,000 tracks, id "20100".
    const QString middle = QString::number(100 + trackCount / 2);
    const QStringList manyIds = ManyIds(trackCount);
    tledit::TSongInfoType info;
    info.Title = QStringLiteral("A new title");
    info.Artist = QStringLiteral("Another Artist");
    info.Album = QStringLiteral("Another Album");
    info.Genre = QStringLiteral("Jazz");
    info.FileType = QStringLiteral("MPEG audio file");
    info.Location = QStringLiteral(":iPod_Control:Music:F01:ABCD.mp3");
    info.FileSize = 4'000'000;
    // Each comma before a libgpod lambda sits inside the #ifdef, so the brace initializer stays
    // valid with or without libgpod.
    return {
        {"rename playlist",
         [](const QString& f) {
             Require(tledit::RenamePlaylist(f, "Favourites", "Summer Favourites"));
         }
#ifdef TRACKLARK_BENCH_HAS_LIBGPOD
         ,
         [](Itdb_iTunesDB* db) {
             // libgpod's strings are glib-allocated, so the old name is released with g_free and
             // the new one made with g_strdup.
             Itdb_Playlist* playlist = GpodPlaylist(db, "Favourites");
             g_free(playlist->name);
             playlist->name = g_strdup("Summer Favourites");
         }
#endif
        },
        {"rating", [middle](const QString& f) { Require(tledit::SetSongRating(f, middle, 80)); }
#ifdef TRACKLARK_BENCH_HAS_LIBGPOD
         ,
         [middle](Itdb_iTunesDB* db) { GpodTrack(db, middle.toUInt())->rating = 80; }
#endif
        },
        {"song information (+ index)",
         [middle, info](const QString& f) { Require(tledit::RewriteSongInfo(f, middle, info, 60)); }
#ifdef TRACKLARK_BENCH_HAS_LIBGPOD
         ,
         [middle](Itdb_iTunesDB* db) {
             // This libgpod change sets only title and artist, fewer fields than the info that our
             // edit writes.
             Itdb_Track* track = GpodTrack(db, middle.toUInt());
             g_free(track->title);
             track->title = g_strdup("A new title");
             g_free(track->artist);
             track->artist = g_strdup("Another Artist");
         }
#endif
        },
        {"new playlist",
         [](const QString& f) {
             // result receives what AppendNewPlaylist reports about the new playlist. The bench
             // only needs the status.
             tledit::NewPlaylistResult result;
             Require(tledit::AppendNewPlaylist(f, result));
         }
#ifdef TRACKLARK_BENCH_HAS_LIBGPOD
         ,
         [](Itdb_iTunesDB* db) { itdb_playlist_add(db, itdb_playlist_new("NewiPod0", FALSE), -1); }
#endif
        },
        {"add to playlist",
         [middle](const QString& f) { Require(tledit::AddSongToPlaylist(f, "Favourites", middle)); }
#ifdef TRACKLARK_BENCH_HAS_LIBGPOD
         ,
         [middle](Itdb_iTunesDB* db) {
             // A position of -1 appends the track at the end of the playlist.
             itdb_playlist_add_track(GpodPlaylist(db, "Favourites"), GpodTrack(db, middle.toUInt()),
                                     -1);
         }
#endif
        },
        {"add 10,000 ids to playlist",
         [manyIds](const QString& f) {
             // All 10,000 ids go in a single call, so one load and one commit cover the batch.
             Require(tledit::AddSongsToPlaylist(f, "Favourites", manyIds));
         }
#ifdef TRACKLARK_BENCH_HAS_LIBGPOD
         ,
         [manyIds](Itdb_iTunesDB* db) {
             Itdb_Playlist* playlist = GpodPlaylist(db, "Favourites");
             for (const QString& id : manyIds) {
                 Itdb_Track* track = GpodTrack(db, id.toUInt());
                 // Tracks already in the playlist are skipped, so each id is added at most once.
                 if (!itdb_playlist_contains_track(playlist, track))
                     itdb_playlist_add_track(playlist, track, -1);
             }
         }
#endif
        },
        {"delete playlist",
         [](const QString& f) { Require(tledit::DeletePlaylist(f, "Favourites")); }
#ifdef TRACKLARK_BENCH_HAS_LIBGPOD
         ,
         [](Itdb_iTunesDB* db) { itdb_playlist_remove(GpodPlaylist(db, "Favourites")); }
#endif
        },
    };
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A missing argument gives 40,000 tracks. A non-numeric or tiny one gives at least 2, because
    // atoi returns 0 for text that is not a number.
    const int trackCount = argc > 1 ? std::max(2, atoi(argv[1])) : 40'000;
    // libgpod needs about a minute per edit on this library; leave it out on request.
    [[maybe_unused]] const bool oursOnly = argc > 2 && QByteArray(argv[2]) == "--ours-only";
    // Built once. Every timed run starts from these same bytes, either directly or through the
    // file that writeLibrary writes.
    const QByteArray library =
        benchsupport::WithIndexChunks(dbtest::BuildSyntheticDatabase(trackCount));
    std::printf("library: %d tracks, %.1f MB, five index pairs in each master playlist\n",
                trackCount, double(library.size()) / 1e6);
    // The buffer is built inside the timed lambda, so the figure includes making it from the bytes
    // as well as the rebuild.
    const double rebuildMs = MedianMs(5, {}, [&] {
        tldb::DbEditBuffer buffer(library, QStringLiteral("unused"));
        tledit::RebuildLibraryIndexes(buffer);
    });
    std::printf("index rebuild alone (in memory, part of the song information edit): %.1f ms\n",
                rebuildMs);
    std::printf("structural check alone (every writer runs it before editing): %.1f ms\n",
                MedianMs(5, {}, [&] {
                    // Any finding returned by the check aborts the bench, because the edits below
                    // assume a library that passes it.
                    if (!tldb::CheckDatabase(tldb::ByteView(library)).empty()) std::abort();
                }));
    // The same library without index chunks, so the two in-memory figures show what keeping the
    // index adds to a song information edit.
    const QByteArray withoutIndex = dbtest::BuildSyntheticDatabase(trackCount);
    const auto songInMemory = [&](const QByteArray& bytes) {
        tldb::DbEditBuffer buffer(bytes, QStringLiteral("unused"));
        tledit::TSongInfoType info;
        info.Title = QStringLiteral("A new title");
        info.FileType = QStringLiteral("MPEG audio file");
        // Edits the buffer only, with no commit, so this figure leaves out file loading and
        // writing.
        tledit::RewriteSongInfoIn(buffer, quint32(100 + trackCount / 2), info, 60);
    };
    std::printf(
        "song information edit in memory: %.1f ms with the index, %.1f ms without index chunks\n",
        MedianMs(5, {}, [&] { songInMemory(library); }),
        MedianMs(5, {}, [&] { songInMemory(withoutIndex); }));
    QTemporaryDir dir;
    const QString dbFile = dir.filePath(QStringLiteral("iTunesDB"));
    // Used as setUp, and so untimed: it rewrites the original library before every run. Without
    // it, for example, the second "delete playlist" run would find no "Favourites", and Require
    // would abort.
    const auto writeLibrary = [&] {
        QFile file(dbFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(library) != library.size()) std::abort();
    };
    std::printf("%-28s %12s", "edit (load+edit+commit)", "ours ms");
#ifdef TRACKLARK_BENCH_HAS_LIBGPOD
    std::printf(" %12s %8s", "libgpod ms", "ratio");
#endif
    std::printf("\n");
    for (const Edit& edit : Edits(trackCount)) {
        const double ours = MedianMs(5, writeLibrary, [&] { edit.ours(dbFile); });
        std::printf("%-28s %12.1f", edit.name, ours);
#ifdef TRACKLARK_BENCH_HAS_LIBGPOD
        if (oursOnly) {
            std::printf(" %12s %8s", "-", "-");
        } else {
            // libgpod gets 3 runs instead of 5 because each of its edits is far slower here.
            const double gpod = MedianMs(3, writeLibrary, [&] { GpodEdit(dbFile, edit.gpod); });
            // The ratio is libgpod's time over ours: 60,000 ms against 100 ms prints 600.0x.
            std::printf(" %12.1f %7.1fx", gpod, gpod / ours);
        }
#endif
        // The 300 ms target is only printed. main returns 0 whatever the results.
        std::printf("   %s\n", ours < 300 ? "under 300 ms" : "OVER 300 ms");
    }
    return 0;
}

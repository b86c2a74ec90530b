// Times what the window program does after a device is found: ReadPlaylistTitles,
// ReadTrackList and ReadPlaylistItems of the master playlist, through the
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
//
// A second table times whole programs on the same files: `tracklark-db dump
// --json` (one read of the file, every playlist with its items, every track)
// beside a program that parses the file with libgpod and prints the same JSON
// (this one, run as --gpod-dump FILE). Both write to /dev/null; the CPU time
// is the child's, start-up included.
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

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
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
    const tldb::DbResult<tldb::PlaylistTitles> titles = tldb::ReadPlaylistTitles(file);
    if (!titles || titles->all.isEmpty()) return false;
    const tldb::DbResult<tldb::TrackList> tracks = tldb::ReadTrackList(file);
    const tldb::DbResult<tldb::PlaylistItems> master =
        tldb::ReadPlaylistItems(file, titles->all.first());
    return tracks && master && qsizetype(tracks->songs.size()) == master->trackIds.size();
}

// The same three walks over one read of the file: what a caller holding the
// bytes already (DbFileAccess) would pay, to tell reading from walking.
bool ReadWithEngineOnce(const QString& file) {
    const QByteArray bytes = tldb::ReadDbFile(file);
    const tldb::ByteView view(bytes);
    const tldb::PlaylistTitles titles = tldb::ReadPlaylistTitlesFrom(view);
    if (titles.all.isEmpty()) return false;
    const tldb::TrackList tracks = tldb::ReadTrackListFrom(view);
    const tldb::PlaylistItems master = tldb::ReadPlaylistItemsFrom(view, titles.all.first());
    return qsizetype(tracks.songs.size()) == master.trackIds.size();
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

#ifdef TRACKLARK_BENCH_HAS_LIBGPOD
void AppendJsonText(std::string& out, const char* text) {
    out += '"';
    for (const char* c = text ? text : ""; *c; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += char(byte);
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += char(byte);
        }
    }
    out += '"';
}

void AppendJsonField(std::string& out, const char* name, const char* text) {
    out += ",\n      \"";
    out += name;
    out += "\": ";
    AppendJsonText(out, text);
}

// What a C program over libgpod prints for the dump: the same playlists and
// tracks, the same fields, as indented JSON.
std::string GpodDumpJson(Itdb_iTunesDB* itdb) {
    std::string out = "{\n  \"playlists\": [";
    const char* separator = "\n";
    for (GList* p = itdb->playlists; p; p = p->next) {
        const auto* playlist = static_cast<Itdb_Playlist*>(p->data);
        out += separator;
        separator = ",\n";
        out += "    {\n      \"master\": ";
        out += itdb_playlist_is_mpl(const_cast<Itdb_Playlist*>(playlist)) ? "true" : "false";
        out += ",\n      \"title\": ";
        AppendJsonText(out, playlist->name);
        out += ",\n      \"track_ids\": [";
        for (GList* m = playlist->members; m; m = m->next) {
            out += std::to_string(static_cast<Itdb_Track*>(m->data)->id);
            if (m->next) out += ", ";
        }
        out += "]\n    }";
    }
    out += "\n  ],\n  \"tracks\": [";
    separator = "\n";
    for (GList* t = itdb->tracks; t; t = t->next) {
        const auto* track = static_cast<Itdb_Track*>(t->data);
        out += separator;
        separator = ",\n";
        out += "    {\n      \"id\": " + std::to_string(track->id);
        AppendJsonField(out, "title", track->title);
        AppendJsonField(out, "album", track->album);
        AppendJsonField(out, "artist", track->artist);
        AppendJsonField(out, "genre", track->genre);
        AppendJsonField(out, "comment", track->comment);
        AppendJsonField(out, "composer", track->composer);
        AppendJsonField(out, "file_type", track->filetype);
        AppendJsonField(out, "location", track->ipod_path);
        out += ",\n      \"size\": " + std::to_string(track->size);
        out += ",\n      \"rating\": " + std::to_string(track->rating);
        out += "\n    }";
    }
    out += "\n  ]\n}\n";
    return out;
}
#endif

// Runs in the child process of the program table: libgpod's parse and dump.
int GpodDump(const QString& file) {
#ifndef TRACKLARK_BENCH_HAS_LIBGPOD
    (void)file;
    return 1;
#else
    GError* error = nullptr;
    Itdb_iTunesDB* itdb = itdb_parse_file(file.toLocal8Bit().constData(), &error);
    if (error) g_error_free(error);
    if (!itdb) return 1;
    const std::string json = GpodDumpJson(itdb);
    std::fwrite(json.data(), 1, json.size(), stdout);
    itdb_free(itdb);
    return 0;
#endif
}

double ChildrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Runs `program` `repeat` times with its output thrown away.
Measurement MeasureProgram(const QString& program, const QStringList& arguments, int repeat) {
    std::vector<double> times;
    std::vector<double> cpuTimes;
    bool ok = true;
    for (int i = 0; i < repeat && ok; ++i) {
        QProcess child;
        child.setStandardOutputFile(QProcess::nullDevice());
        const double cpuBefore = ChildrenCpuMs();
        QElapsedTimer timer;
        timer.start();
        child.start(program, arguments);
        ok = child.waitForFinished(600000) && child.exitStatus() == QProcess::NormalExit &&
             child.exitCode() == 0;
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpuTimes.push_back(ChildrenCpuMs() - cpuBefore);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    Measurement result;
    result.ok = ok;
    result.bestMs = times.front();
    result.medianMs = times[times.size() / 2];
    result.bestCpuMs = cpuTimes.front();
    return result;
}

void ReportDump(int tracks, double fileMb, const Measurement& ours, const Measurement& gpod) {
    std::printf("%7d  %7.1f  %8.1f  %8.1f  %9.1f  %9.1f  %6.2f%s\n", tracks, fileMb, ours.medianMs,
                ours.bestCpuMs, gpod.medianMs, gpod.bestCpuMs,
                gpod.medianMs > 0 ? ours.medianMs / gpod.medianMs : 0.0,
                ours.ok && gpod.ok ? "" : "  (a program failed)");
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
    std::vector<std::pair<int, QString>> files;
    std::printf(
        "Readers: ReadPlaylistTitles + ReadTrackList + ReadPlaylistItems(master), "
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
        files.emplace_back(tracks, file);
    }

    std::printf(
        "\nPrograms: tracklark-db dump --json (one read) beside libgpod's parse and the same JSON, "
        "output to /dev/null, %d runs each\n",
        repeat);
    std::printf("%7s  %7s  %8s  %8s  %9s  %9s  %6s\n", "tracks", "file", "dump", "dump", "libgpod",
                "libgpod", "dump");
    std::printf("%7s  %7s  %8s  %8s  %9s  %9s  %6s\n", "", "MB", "med ms", "CPU ms", "med ms",
                "CPU ms", "/gpod");
    for (const auto& [tracks, file] : files) {
        const double fileMb = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
        const Measurement dump =
            MeasureProgram(QStringLiteral(TRACKLARK_DB_PROGRAM),
                           {QStringLiteral("dump"), QStringLiteral("--json"), file}, repeat);
        const Measurement gpod = MeasureProgram(QCoreApplication::applicationFilePath(),
                                                {QStringLiteral("--gpod-dump"), file}, repeat);
        ReportDump(tracks, fileMb, dump, gpod);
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
    if (args.size() == 3 && args[1] == QLatin1String("--gpod-dump")) return GpodDump(args[2]);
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

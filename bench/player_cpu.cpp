// What the preview player costs while a song plays: a 5-minute 320 kbit/s MP3
// through the real component (SDL's dummy output unless SDL_AUDIODRIVER says
// otherwise) and the real player row on the offscreen platform.
//   CPU: user + system time of the whole process (decoding on the audio
//        thread, the 50 ms refresh and the row's repaints) per second of
//        playing. Target: under 3% of one core.
//   GUI gaps: a 5 ms heartbeat on the GUI thread records how late it ever
//        came; the longest lateness is the longest the window could not
//        answer. Target: under 20 ms. On a machine shared with other work
//        the lateness also holds the time the thread waited for a core, so
//        the GUI thread's own CPU time between two beats is shown beside it:
//        the longest stretch of our own work. The opening of the file (on
//        the GUI thread, in the Play command) is timed on its own.
// Usage: player_cpu [--seconds N (default 60)] [--file some.mp3]
#include "app/window/PlayerRow.h"
#include "app/window/PlayerSlider.h"
#include "core/preview/PreviewPlayer.h"
#include "platform/audio/AudioPlayer.h"
#include "tests/support/PcmWav.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <cstdio>

using tlapp::PlayerRow;

namespace {

class OneSong final : public tlcore::PreviewSongList {
public:
    int count() const override { return 1; }
    tlcore::PreviewSong at(int) const override {
        return {QStringLiteral("Five minutes"), QStringLiteral(":five.mp3"), QStringLiteral("1")};
    }
    QList<int> selectedRows() const override { return {0}; }
};

qint64 ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QString MakeFiveMinuteMp3(const QTemporaryDir& folder) {
    const QString wav = folder.filePath(QStringLiteral("five.wav"));
    const QString mp3 = folder.filePath(QStringLiteral("five.mp3"));
    QFile out(wav);
    if (!out.open(QIODevice::WriteOnly) || out.write(dbtest::PcmWav(44100, 2, 300.0)) < 0)
        return {};
    out.close();
    std::printf("encoding a 5-minute 320 kbit/s MP3 with lame...\n");
    std::fflush(stdout);
    if (QProcess::execute(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-b"),
                                                   QStringLiteral("320"), wav, mp3}) != 0)
        return {};
    QFile::remove(wav);
    return mp3;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    int seconds = 60;
    QString file;
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--seconds")) seconds = arguments[i + 1].toInt();
        if (arguments[i] == QLatin1String("--file")) file = arguments[i + 1];
    }
    QTemporaryDir folder;
    if (file.isEmpty()) file = MakeFiveMinuteMp3(folder);
    if (file.isEmpty()) {
        std::fprintf(stderr, "no MP3 to play (is lame installed?)\n");
        return 1;
    }

    OneSong songs;
    tlcore::PreviewPlayer::Environment environment;
    environment.dbBusy = [] { return false; };
    environment.databaseBound = [] { return true; };
    environment.findSongFile =
        tlcore::PreviewPlayer::SearchNow([&file](const QString&) { return file; });
    tlcore::PreviewPlayer preview(songs, environment);
    PlayerRow row;
    row.resize(584, 20);
    row.attach(&preview);
    row.show();
    preview.FormShow(platform::CreateAudioPlayer(), row.VolumeSlider->width());
    if (!preview.player() || !preview.player()->IsReady()) {
        std::fprintf(stderr, "no audio output\n");
        return 1;
    }

    QElapsedTimer openClock;
    openClock.start();
    preview.PlayMp3SongClick();
    const double openMs = openClock.nsecsElapsed() / 1e6;

    // Phase 1, CPU: nothing runs but the player. Phase 2, gaps: the
    // heartbeat (whose own wake-ups would count in phase 1) beside it.
    QElapsedTimer clock;
    double cpuAtStart = 0;
    qint64 guiCpuAtStart = 0;
    double cpuPercent = 0;
    double guiPercent = 0;
    double cpuSeconds = 0;
    qint64 lastBeat = -1;
    qint64 longestLateNs = 0;
    qint64 lastBeatCpu = 0;
    qint64 longestBusyNs = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(5);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 cpu = ThreadCpuNs();
        if (lastBeat >= 0) {
            longestLateNs = std::max(longestLateNs, now - lastBeat - 5000000);
            longestBusyNs = std::max(longestBusyNs, cpu - lastBeatCpu);
        }
        lastBeat = now;
        lastBeatCpu = cpu;
    });
    const int half = qMax(seconds / 2, 1) * 1000;
    // One second to settle (the scan of the file on the audio thread, the
    // first repaint) before phase 1.
    QTimer::singleShot(1000, [&] {
        cpuAtStart = ProcessCpuSeconds();
        guiCpuAtStart = ThreadCpuNs();
        clock.start();
    });
    QTimer::singleShot(1000 + half, [&] {
        cpuSeconds = clock.nsecsElapsed() / 1e9;
        cpuPercent = (ProcessCpuSeconds() - cpuAtStart) / cpuSeconds * 100;
        guiPercent = (ThreadCpuNs() - guiCpuAtStart) / 1e9 / cpuSeconds * 100;
        clock.restart();
        heartbeat.start();
    });
    QTimer::singleShot(1000 + 2 * half, &application, &QApplication::quit);
    application.exec();

    const double longestGapMs = longestLateNs / 1e6;
    const double longestBusyMs = longestBusyNs / 1e6;
    std::printf("playing %lld ms of %lld ms; mode %d\n",
                static_cast<long long>(preview.player()->PositionMs()),
                static_cast<long long>(preview.player()->LengthMs()), preview.player()->PlayMode());
    std::printf("opening the file on the GUI thread: %.2f ms\n", openMs);
    std::printf("CPU over %.1f s: %.2f%% of one core (target < 3%%) %s\n", cpuSeconds, cpuPercent,
                cpuPercent < 3 ? "ok" : "OVER");
    std::printf("  of which the GUI thread (refresh and repaint): %.2f%%\n", guiPercent);
    std::printf("GUI thread's longest gap over %.1f s: %.2f ms (target < 20 ms) %s\n",
                clock.nsecsElapsed() / 1e9, longestGapMs, longestGapMs < 20 ? "ok" : "OVER");
    std::printf("  its longest own work between two beats: %.2f ms\n", longestBusyMs);
    return 0;
}

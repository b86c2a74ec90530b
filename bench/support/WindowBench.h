#pragma once
// What a benchmark of the main window shares: the language folder the window
// refuses to start without, one device folder holding a library offered as
// the only removable volume, dialogs that answer as set, and the meter of the
// GUI thread's gaps.
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/volumes/Volume.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace benchsupport {

class OneVolume final : public platform::VolumeSource {
public:
    explicit OneVolume(QString root) : root_(std::move(root)) {}
    QList<platform::Volume> Volumes() const override { return {{root_, true}}; }

private:
    QString root_;
};

inline bool WriteBenchFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Makes `folder` the program folder, with a language file, and a device
// folder "ipod" in it holding `database` (and its backup copy when asked, as
// after the window's first start). The device root, or empty on failure.
inline QString PrepareWindowDevice(const QString& folder, const QByteArray& database,
                                   bool withBackup) {
    QDir().mkpath(folder + "/Lang");
    if (!WriteBenchFile(folder + "/Lang/Bench.lng", "[Strings]\nLanguageType=Bench\n")) return {};
    platform::OverrideProgramFolder(folder + '/');
    const QString root = folder + "/ipod";
    QDir().mkpath(root + "/iPod_Control/iTunes");
    const QString dbFile = root + "/iPod_Control/iTunes/iTunesDB";
    if (!WriteBenchFile(dbFile, database)) return {};
    if (withBackup && !QFile::copy(dbFile, dbFile + ".bak")) return {};
    return root;
}

// Messages go to the error output, so a failure the window reports shows up
// beside the figures; questions and the open dialog answer as set.
class BenchDialogs final : public platform::Dialogs {
public:
    bool answer = false;
    QStringList openFiles;
    void showMessage(const QString& text, const QString&, platform::MessageIcon, bool) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool askYesNo(const QString&, const QString&) override { return answer; }
    QStringList chooseOpenFiles(const QString&, const QString&, const QString&, bool) override {
        return openFiles;
    }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

inline qint64 CpuNs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The longest time between two ticks of a timer on the GUI thread while it
// runs: the longest the window could not paint or answer (tick 0: every turn
// of the event loop; a few ms leave a core to the worker on a small
// machine). Beside it, the GUI thread's own CPU time between two ticks, the
// part of a gap that was its own work rather than a wait for a processor.
class GapMeter {
public:
    explicit GapMeter(int tickMs) {
        timer_.setInterval(tickMs);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }
    void start() {
        longest_ = longestCpu_ = longestEndedAt_ = 0;
        last_ = -1;
        clock_.start();
        timer_.start();
    }
    // Stops and gives the longest gap.
    double stopMs() {
        timer_.stop();
        return double(longest_) / 1e6;
    }
    double longestCpuMs() const { return double(longestCpu_) / 1e6; }
    // When the longest gap ended, in ms from start().
    double longestEndedAtMs() const { return double(longestEndedAt_) / 1e6; }

private:
    void Tick() {
        const qint64 now = clock_.nsecsElapsed();
        const qint64 cpuNow = CpuNs(CLOCK_THREAD_CPUTIME_ID);
        if (last_ >= 0) {
            if (now - last_ > longest_) {
                longest_ = now - last_;
                longestEndedAt_ = now;
            }
            longestCpu_ = std::max(longestCpu_, cpuNow - lastCpu_);
        }
        last_ = now;
        lastCpu_ = cpuNow;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = -1, lastCpu_ = 0;
    qint64 longest_ = 0, longestCpu_ = 0, longestEndedAt_ = 0;
};

}  // namespace benchsupport

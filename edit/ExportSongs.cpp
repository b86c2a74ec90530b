/*
 * Copies a batch of songs out of the device into one folder. PlanSongs resolves every source and
 * fixes every file name before any copying, so the names and the byte total are known up front.
 * ExportRun then copies the songs in order. Each finished copy is parked in inFlight_ while its
 * file syncs, and it is settled only just before the next song is parked or reported, so results
 * come out in song order. summary_ is shared by the progress callback, Settle and the cancel
 * paths, and bytes of a copy that never gets its name are taken back out of it.
 */
#include "edit/ExportSongs.h"

#include "edit/ExportFileCopy.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <memory>
#include <optional>

namespace tledit {
namespace {

// One song as planned before the copying starts.
struct PlannedSong {
    SongSource source;
    QString fileName;  // empty when the source failed
};

ExportFailure FailureOf(SourceProblem problem) {
    switch (problem) {
        case SourceProblem::None:
            return ExportFailure::None;
        case SourceProblem::BadLocation:
            return ExportFailure::BadLocation;
        case SourceProblem::Missing:
            return ExportFailure::SourceMissing;
        case SourceProblem::OutsideDevice:
            return ExportFailure::SourceOutsideDevice;
        case SourceProblem::NotAFile:
            return ExportFailure::SourceNotAFile;
    }
    // Reached only for a value outside the listed enumerators.
    return ExportFailure::SourceMissing;
}

ExportFailure FailureOf(FileCopyStatus status) {
    switch (status) {
        case FileCopyStatus::SourceUnreadable:
            return ExportFailure::SourceUnreadable;
        case FileCopyStatus::TargetUnwritable:
            return ExportFailure::TargetUnwritable;
        case FileCopyStatus::WriteFailed:
            return ExportFailure::WriteFailed;
        case FileCopyStatus::Copied:
        case FileCopyStatus::TargetExists:
        // These statuses are not failures: Settle turns TargetExists into SkippedExisting, and
        // Copy handles Cancelled before any result is settled.
        case FileCopyStatus::Cancelled:
            break;
    }
    return ExportFailure::None;
}

QString BaseOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot at position 0 is not taken as an extension start: "ABCD.mp3" gives "ABCD", but ".mp3"
    // stays whole rather than becoming an empty base.
    return dot <= 0 ? fileName : fileName.left(dot);
}

// Gives each song with a readable source its name; names are compared
// ignoring case, as FAT and NTFS folders do.
std::vector<PlannedSong> PlanSongs(const ExportRequest& request, qint64& totalBytes) {
    SongSourceResolver resolver(request.deviceRoot);
    QSet<QString> taken;
    std::vector<PlannedSong> plan;
    plan.reserve(request.songs.size());
    totalBytes = 0;
    for (const ExportSong& song : request.songs) {
        PlannedSong planned{resolver.Resolve(song.location), {}};
        if (planned.source.problem == SourceProblem::None) {
            const QString& deviceName = planned.source.deviceFileName;
            const QString base =
                SafeBaseName(RuleBaseName(song.texts, request.rule), BaseOf(deviceName));
            const QString extension = ExportExtension(deviceName);
            // For example, two songs both named "Song" with ".mp3": the first takes "Song.mp3",
            // and the second finds its case-folded form taken and gets "Song (2).mp3". "song.MP3"
            // collides the same way.
            for (int n = 1;; ++n) {
                planned.fileName = FitFileName(base, CollisionSuffix(n), extension);
                if (!taken.contains(planned.fileName.toCaseFolded())) break;
            }
            taken.insert(planned.fileName.toCaseFolded());
            // Only songs with a usable source count toward the total given to Planned.
            totalBytes += planned.source.size;
        }
        plan.push_back(std::move(planned));
    }
    return plan;
}

void Count(ExportSummary& summary, const ExportSongResult& result) {
    switch (result.outcome) {
        case ExportOutcome::Copied:
        case ExportOutcome::Replaced:
            ++summary.copied;
            break;
        case ExportOutcome::SkippedExisting:
            ++summary.skipped;
            break;
        case ExportOutcome::Failed:
            ++summary.failed;
            // Later failures are only counted, keeping firstFailures at no more than
            // kExportFailuresKept entries.
            if (summary.firstFailures.size() < size_t(kExportFailuresKept))
                summary.firstFailures.push_back(result);
            break;
    }
}

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

// Copies the planned songs. Song n+1 is copied while song n's file syncs, and
// song n is reported when its file has its name; a cancel removes the copy
// that has not been reported yet.
class ExportRun {
public:
    ExportRun(const ExportRequest& request, ExportObserver& report, const std::atomic<bool>* cancel)
        : request_(request),
          report_(report),
          cancel_(cancel),
          folder_(QFileInfo(request.targetFolder).absoluteFilePath()) {}

    ExportSummary Run(const std::vector<PlannedSong>& plan) {
        for (int song = 0; song < int(plan.size()) && !summary_.cancelled; ++song) {
            if (Cancelled(cancel_)) {
                summary_.cancelled = true;
                break;
            }
            Copy(song, plan[size_t(song)]);
        }
        // A cancel while the last song's file syncs still removes it.
        if (inFlight_ && Cancelled(cancel_)) summary_.cancelled = true;
        // The bytes of the unreported copy were already added by the progress callback, so they
        // are taken back before Abandon removes its temporary file.
        if (summary_.cancelled && inFlight_) {
            summary_.bytesCopied -= inFlight_->copy->bytes();
            inFlight_->copy->Abandon();
            inFlight_.reset();
        }
        // Without a cancel this names and reports the last song; after a cancel inFlight_ is
        // already empty and nothing happens.
        FinishInFlight();
        // Makes the renames of the finished copies durable.
        SyncFolder(folder_.path());
        return summary_;
    }

private:
    struct InFlight {
        ExportSongResult result;
        bool existed = false;
        std::unique_ptr<PendingFileCopy> copy;
    };

    void Copy(int song, const PlannedSong& planned) {
        ExportSongResult result;
        result.song = song;
        result.fileName = planned.fileName;
        report_.SongStarted(song, planned.fileName);
        if (planned.source.problem != SourceProblem::None) {
            // The previous song is reported first, keeping SongFinished in song order.
            FinishInFlight();
            result.outcome = ExportOutcome::Failed;
            result.failure = FailureOf(planned.source.problem);
            Report(result);
            return;
        }
        const QString target = folder_.filePath(planned.fileName);
        // Checked before the copy so Settle can tell Replaced from Copied.
        const bool existed = QFileInfo::exists(target);
        FileCopyRequest copy{planned.source.path, target, request_.overwrite, cancel_,
                             [this](qint64 bytes) {
                                 summary_.bytesCopied += bytes;
                                 report_.BytesCopied(summary_.bytesCopied);
                             }};
        StartedFileCopy started = StartFileCopy(copy);
        // StartFileCopy has already removed the temporary file. This song is never reported, and
        // any parked copy is left for Run to abandon.
        if (started.result.status == FileCopyStatus::Cancelled) {
            summary_.bytesCopied -= started.result.bytes;
            summary_.cancelled = true;
            return;
        }
        // The earlier song is settled before this one is parked. This song's fsync is already
        // running meanwhile.
        FinishInFlight();
        if (started.pending) {
            inFlight_ = InFlight{result, existed, std::move(started.pending)};
            return;
        }
        // An early end (TargetExists, a failure) has no pending copy and is settled at once.
        Settle(result, existed, started.result, started.result.bytes);
    }

    void FinishInFlight() {
        if (!inFlight_) return;
        // The entry is moved out and inFlight_ cleared before Finish, so Settle and Report run
        // with nothing parked.
        InFlight done = std::move(*inFlight_);
        inFlight_.reset();
        // Read before Finish, which marks the copy done and may report fewer bytes on failure.
        const qint64 counted = done.copy->bytes();
        Settle(done.result, done.existed, done.copy->Finish(), counted);
    }

    // `counted`: the bytes of this song the progress reports counted.
    void Settle(ExportSongResult result, bool existed, const FileCopyResult& copied,
                qint64 counted) {
        result.bytes = copied.bytes;
        result.systemError = copied.systemError;
        switch (copied.status) {
            case FileCopyStatus::Copied:
                result.outcome = existed ? ExportOutcome::Replaced : ExportOutcome::Copied;
                break;
            case FileCopyStatus::TargetExists:
                result.outcome = ExportOutcome::SkippedExisting;
                result.systemError = 0;
                break;
            default:
                result.outcome = ExportOutcome::Failed;
                result.failure = FailureOf(copied.status);
                break;
        }
        // Keeps bytesCopied counting only files that got their names, for example a skipped or
        // failed song of 4 MB takes its 4 MB back out.
        if (copied.status != FileCopyStatus::Copied) summary_.bytesCopied -= counted;
        Report(result);
    }

    void Report(const ExportSongResult& result) {
        Count(summary_, result);
        report_.SongFinished(result);
    }

    const ExportRequest& request_;
    ExportObserver& report_;
    const std::atomic<bool>* cancel_;
    const QDir folder_;
    ExportSummary summary_;
    std::optional<InFlight> inFlight_;
};

}  // namespace

ExportSummary ExportSongs(const ExportRequest& request, ExportObserver* observer,
                          const std::atomic<bool>* cancel) {
    // With no observer given, the base class's empty callbacks absorb every report.
    ExportObserver silent;
    ExportObserver& report = observer ? *observer : silent;
    qint64 totalBytes = 0;
    const std::vector<PlannedSong> plan = PlanSongs(request, totalBytes);
    report.Planned(int(plan.size()), totalBytes);
    return ExportRun(request, report, cancel).Run(plan);
}

}  // namespace tledit

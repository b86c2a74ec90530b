#include "edit/ExportSongs.h"

#include "edit/ExportFileCopy.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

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
        case FileCopyStatus::Cancelled:
            break;
    }
    return ExportFailure::None;
}

QString BaseOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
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
            for (int n = 1;; ++n) {
                planned.fileName = FitFileName(base, CollisionSuffix(n), extension);
                if (!taken.contains(planned.fileName.toCaseFolded())) break;
            }
            taken.insert(planned.fileName.toCaseFolded());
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
            if (summary.firstFailures.size() < size_t(kExportFailuresKept))
                summary.firstFailures.push_back(result);
            break;
    }
}

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

}  // namespace

ExportSummary ExportSongs(const ExportRequest& request, ExportObserver* observer,
                          const std::atomic<bool>* cancel) {
    ExportObserver silent;
    ExportObserver& report = observer ? *observer : silent;
    qint64 totalBytes = 0;
    const std::vector<PlannedSong> plan = PlanSongs(request, totalBytes);
    report.Planned(int(plan.size()), totalBytes);

    const QDir folder(QFileInfo(request.targetFolder).absoluteFilePath());
    ExportSummary summary;
    for (int song = 0; song < int(plan.size()) && !summary.cancelled; ++song) {
        if (Cancelled(cancel)) {
            summary.cancelled = true;
            break;
        }
        const PlannedSong& planned = plan[size_t(song)];
        ExportSongResult result;
        result.song = song;
        result.fileName = planned.fileName;
        report.SongStarted(song, planned.fileName);
        if (planned.source.problem != SourceProblem::None) {
            result.outcome = ExportOutcome::Failed;
            result.failure = FailureOf(planned.source.problem);
        } else {
            const QString target = folder.filePath(planned.fileName);
            const bool existed = QFileInfo::exists(target);
            FileCopyRequest copy{planned.source.path, target, request.overwrite, cancel,
                                 [&](qint64 bytes) {
                                     summary.bytesCopied += bytes;
                                     report.BytesCopied(summary.bytesCopied);
                                 }};
            const FileCopyResult copied = CopyFileInto(copy);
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
                case FileCopyStatus::Cancelled:
                    summary.bytesCopied -= copied.bytes;
                    summary.cancelled = true;
                    continue;
                default:
                    summary.bytesCopied -= copied.bytes;
                    result.outcome = ExportOutcome::Failed;
                    result.failure = FailureOf(copied.status);
                    break;
            }
        }
        Count(summary, result);
        report.SongFinished(result);
    }
    SyncFolder(folder.path());
    return summary;
}

}  // namespace tledit

#include "core/CopySongsJob.h"

#include <QElapsedTimer>

namespace tlcore {
namespace {

// A progress bar needs no more than some twenty updates a second; a report
// per slice of a fast copy would flood the GUI thread's queue.
constexpr qint64 kBytesReportIntervalMs = 50;

// Carries the engine's reports to the job's thread, and turns a cancel of the
// job into a stop of the copy.
class ReportingObserver final : public tledit::ExportObserver {
public:
    ReportingObserver(CopySongsJob& job, JobControl& control, std::atomic<bool>& stop)
        : job_(job), control_(control), stop_(stop) {
        sinceBytes_.start();
    }

    void Planned(int songCount, qint64 totalBytes) override {
        control_.post(
            [job = &job_, songCount, totalBytes] { emit job->planned(songCount, totalBytes); });
    }
    void SongStarted(int song, const QString& fileName) override {
        FollowCancel();
        control_.post([job = &job_, song, fileName] { emit job->songStarted(song, fileName); });
    }
    void BytesCopied(qint64 bytesDone) override {
        FollowCancel();
        if (sinceBytes_.elapsed() < kBytesReportIntervalMs) return;
        sinceBytes_.restart();
        Post(bytesDone);
    }
    void SongFinished(const tledit::ExportSongResult&) override {}

    void Post(qint64 bytesDone) {
        control_.post([job = &job_, bytesDone] { emit job->bytesCopied(bytesDone); });
    }

private:
    void FollowCancel() {
        if (control_.cancelled()) stop_.store(true);
    }

    CopySongsJob& job_;
    JobControl& control_;
    std::atomic<bool>& stop_;
    QElapsedTimer sinceBytes_;
};

}  // namespace

CopySongsJob::CopySongsJob(tledit::ExportRequest request, QObject* parent)
    : Job(parent), request_(std::move(request)) {}

void CopySongsJob::run(JobControl& control) {
    ReportingObserver observer(*this, control, stop_);
    summary_ = tledit::ExportSongs(request_, &observer, &stop_);
    observer.Post(summary_.bytesCopied);
}

}  // namespace tlcore

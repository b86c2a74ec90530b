#include "core/AddSongsJob.h"

#include "core/CatalogueReads.h"
#include "core/JobFailure.h"
#include "core/MusicFilesOf.h"

namespace tlcore {
namespace {

// Carries the engine's reports to the job's thread in the order they come,
// counts the files that have ended (each ends with exactly one of Copied or
// Refused), and turns a cancel of the job into a stop of the batch.
class ReportingProgress final : public tledit::AddProgress {
public:
    ReportingProgress(AddSongsJob& job, JobControl& control, std::atomic<bool>& stop)
        : job_(job), control_(control), stop_(stop) {}

    void Adding(const QString& fileName) override {
        FollowCancel();
        control_.post(
            [job = &job_, index = done_, fileName] { emit job->adding(index, fileName); });
    }
    void Copied(const QString& fileName) override {
        control_.post([job = &job_, fileName] { emit job->copied(fileName); });
        FileEnded();
    }
    void Refused(tledit::AddOutcome refusal, const QString& fileName) override {
        // A copy the user's stop broke off is no failure to tell of.
        const bool stopped = refusal == tledit::AddOutcome::NotCopied && stop_.load();
        if (!stopped) {
            control_.post(
                [job = &job_, refusal, fileName] { emit job->refused(refusal, fileName); });
        }
        FileEnded();
    }
    void DiskInfoChanged() override {
        FollowCancel();
        control_.post([job = &job_] { emit job->diskInfoChanged(); });
    }
    void Finished() override {
        control_.post([job = &job_] { emit job->batchEnded(); });
    }

private:
    void FileEnded() {
        ++done_;
        control_.post([job = &job_, done = done_] { emit job->filesDone(done); });
        FollowCancel();
    }
    void FollowCancel() {
        if (control_.cancelled()) stop_.store(true);
    }

    AddSongsJob& job_;
    JobControl& control_;
    std::atomic<bool>& stop_;
    int done_ = 0;
};

}  // namespace

AddSongsJob::AddSongsJob(Input input, QObject* parent) : Job(parent), input_(std::move(input)) {}

void AddSongsJob::run(JobControl& control) {
    const Input& in = input_;
    tledit::AddBatch batch{in.deviceRoot, in.dbPath, MusicFilesOf(in.sources), in.folderName,
                           in.targetPlaylist};
    const int fileCount = int(batch.files.size());
    control.post([this, fileCount] { emit planned(fileCount); });

    ReportingProgress progress(*this, control, stop_);
    tledit::AddEnvironment environment;
    environment.progress = &progress;
    environment.cancel = &stop_;
    environment.freeBytes = in.freeBytes;
    environment.filesPerCommit = in.filesPerCommit;
    environment.commitInterval = in.commitInterval;
    environment.fileTypeText = [texts = in.fileTypeTexts](tlmedia::MediaKind kind) {
        return texts.value(kind);
    };
    if (batch.files.isEmpty()) {
        progress.Finished();
        return;  // nothing to add: the database is not touched
    }
    result_ = tledit::AddFilesToDevice(batch, environment);
    // A batch that failed before it committed anything changed nothing the
    // catalogue holds; once a slice is in, the tracks are read again and the
    // failure is the window's to show.
    if (!result_.status && result_.AddedCount() == 0) ThrowIfFailed(result_.status);
    if (result_.AddedCount() == 0) return;
    catalogue_ = RereadTracks(in.dbPath, in.catalogue ? *in.catalogue : tldb::Catalogue());
}

}  // namespace tlcore

#pragma once
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <optional>

namespace tlcore {

class Job;
struct JobFailure;

// Runs jobs on worker threads of its own and owns them until they have ended.
// Not Qt's global pool: Qt's image conversions for painting split their work
// over that one and the GUI thread waits for them, so a job holding one of
// its threads would stall the window after all.
class JobRunner final : public QObject {
    Q_OBJECT
public:
    explicit JobRunner(QObject* parent = nullptr);
    // Cancels every job and waits for their bodies: none outlives its owner.
    ~JobRunner() override;

    // Starts `job` (created on this thread); the runner takes it as a child
    // and deletes it after its end has been reported.
    void start(Job* job);
    // Takes `job` as start() does but never runs it: it ends with `failure`,
    // reported later on this thread as any job's end is.
    void refuse(Job* job, const JobFailure& failure);
    // Cancels every job still running; their bodies end at their next check.
    void cancelAll();
    // Whether some job's body is still running (cancelled ones included).
    bool hasRunningJobs() const;
    // Blocks until every body has returned (shutdown and tests only).
    void waitForDone();

private:
    // Reports `job`'s end on the job's thread, after whatever it posted
    // before, then lets it go.
    static void postCompletion(Job* job, const std::optional<JobFailure>& failure);

    QThreadPool pool_;
    QList<QPointer<Job>> jobs_;
};

}  // namespace tlcore

#include "core/JobRunner.h"

#include "core/Job.h"

#include <QMetaObject>

#include <new>

namespace tlcore {

namespace {

// A cancelled job may still be reading when the next one starts (a device
// found again right after a removal); a few threads keep that one from
// waiting for it.
constexpr int maxJobThreads = 4;

}  // namespace

JobRunner::JobRunner(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(maxJobThreads);
}

JobRunner::~JobRunner() {
    cancelAll();
    waitForDone();
}

void JobRunner::start(Job* job) {
    job->setParent(this);
    jobs_.removeAll(nullptr);
    jobs_.append(job);
    pool_.start([job] {
        std::optional<JobFailure> failure;
        JobControl control(*job);
        try {
            job->run(control);
        } catch (const JobFailure& described) {
            failure = described;
        } catch (const tldb::DbError& error) {
            failure = JobFailure::FromError(error);
        } catch (const std::bad_alloc&) {
            failure = JobFailure{tldb::DbErrorKind::Io, QStringLiteral("out of memory"), -1, {}};
        }
        // Posted after every report run() made, so it arrives after them.
        postCompletion(job, failure);
    });
}

void JobRunner::refuse(Job* job, const JobFailure& failure) {
    job->setParent(this);
    postCompletion(job, failure);
}

void JobRunner::postCompletion(Job* job, const std::optional<JobFailure>& failure) {
    QMetaObject::invokeMethod(
        job,
        [job, failure] {
            job->complete(failure);
            job->deleteLater();
        },
        Qt::QueuedConnection);
}

void JobRunner::cancelAll() {
    for (const QPointer<Job>& job : std::as_const(jobs_)) {
        if (job) job->cancel();
    }
}

bool JobRunner::hasRunningJobs() const {
    return pool_.activeThreadCount() > 0;
}

void JobRunner::waitForDone() {
    pool_.waitForDone();
}

}  // namespace tlcore

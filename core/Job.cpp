#include "core/Job.h"

#include <QMetaObject>

namespace tlcore {

JobControl::JobControl(Job& job)
    : job_(job), percent_([this](int percent) {
          post([job = &job_, percent] { emit job->progress(percent); });
      }) {}

bool JobControl::cancelled() const {
    return job_.isCancelled();
}

void JobControl::progress(long long done, long long count) {
    percent_.step(done, count);
}

void JobControl::post(std::function<void()> onJobThread) {
    Job* job = &job_;
    // Queued to the job object itself: dropped if the job is gone, and run in
    // the order posted, before the completion that run() posts last.
    QMetaObject::invokeMethod(
        job,
        [job, call = std::move(onJobThread)] {
            if (!job->isCancelled()) call();
        },
        Qt::QueuedConnection);
}

Job::Job(QObject* parent) : QObject(parent) {}

Job::~Job() = default;

void Job::cancel() {
    cancelled_.store(true, std::memory_order_release);
}

void Job::complete(std::optional<JobFailure> failure) {
    failure_ = std::move(failure);
    emit settled();
    if (isCancelled()) return;
    if (failure_)
        emit failed(*failure_);
    else
        emit finished();
}

}  // namespace tlcore

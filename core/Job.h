#pragma once
#include "core/JobFailure.h"
#include "core/PercentProgress.h"
#include "db/Catalogue.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace tlcore {

class Job;

// What a job's body sees while it runs on a worker thread: whether it was
// cancelled, a way to report progress, and a way to hand intermediate results
// to the GUI thread. Every report arrives there in the order it was made.
class JobControl {
public:
    explicit JobControl(Job& job);

    bool cancelled() const;
    // Item `done` of `count`: reported as whole percentages, each once.
    void progress(long long done, long long count);
    // Runs `onJobThread` on the thread the job object lives on (the GUI
    // thread), unless the job has been cancelled by then.
    void post(std::function<void()> onJobThread);

private:
    Job& job_;
    PercentProgress percent_;
};

// One long operation of the core (a fill, a backup, a restore; the editing
// commands next). A subclass takes its inputs by value when it is created,
// does its work in run() on a worker thread (JobRunner) without touching
// anything the GUI thread changes, keeps its results as members, and has them
// read on the GUI thread once `finished` is emitted. An engine error thrown by
// run() (tldb::DbError, or a JobFailure the job describes itself) ends the
// job with `failed`.
//
// Every signal is emitted on the thread the job lives on, in this order:
// progress and intermediate results, then `settled` (for the job's owner: its
// bookkeeping before anyone else hears of the end), then `finished` or
// `failed`. A cancelled job emits nothing after the cancel but `settled`.
class Job : public QObject {
    Q_OBJECT
public:
    ~Job() override;

    // Asks the body to stop and drops whatever it still reports. GUI thread.
    void cancel();
    bool isCancelled() const { return cancelled_.load(std::memory_order_acquire); }
    // The failure, once the job has ended with one.
    const std::optional<JobFailure>& failure() const { return failure_; }
    // Once finished: the catalogue as a job that rewrote the database read it
    // again at its end (core/CatalogueReads.h); the session puts it in place
    // before `finished` reaches anyone else. nullptr: the job changed nothing
    // the catalogue holds.
    virtual std::shared_ptr<const tldb::Catalogue> catalogueAfter() const { return nullptr; }
    // Whether the job changes the device's library (its database or music
    // files). LibrarySession::Start refuses such a job on a device the
    // writers cannot serve; a job that only reads the device says so.
    virtual bool changesLibrary() const { return true; }

signals:
    void progress(int percent);
    void settled();
    void finished();
    void failed(const tlcore::JobFailure& failure);

protected:
    explicit Job(QObject* parent = nullptr);
    // The work, on a worker thread. Throws tldb::DbError or JobFailure.
    virtual void run(JobControl& control) = 0;

private:
    friend class JobControl;
    friend class JobRunner;
    // On the job's thread, after run() has returned or thrown.
    void complete(std::optional<JobFailure> failure);

    std::atomic<bool> cancelled_{false};
    std::optional<JobFailure> failure_;
};

}  // namespace tlcore

// The job runner: reports arrive in order on the job's thread, failures carry
// the engine's kind and offset, a cancelled job reports nothing more, and no
// body outlives the runner.
#include "core/Job.h"
#include "core/JobRunner.h"

#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

using tlcore::Job;
using tlcore::JobControl;
using tlcore::JobFailure;
using tlcore::JobRunner;

namespace {

// A job whose body the test writes.
class ScriptedJob final : public Job {
public:
    // The body is kept and called later from run, on the runner's thread.
    explicit ScriptedJob(std::function<void(JobControl&)> body) : body_(std::move(body)) {}
    // Set by run to the thread the body runs on; the test reads it in a finished handler while the
    // job still exists.
    QThread* ranOn = nullptr;

protected:
    // The thread is recorded before the body runs, so ranOn is set even when the body throws.
    void run(JobControl& control) override {
        ranOn = QThread::currentThread();
        body_(control);
    }

private:
    std::function<void(JobControl&)> body_;
};

// Every signal of a job, in the order it arrived, with the thread it came on.
struct Recorder {
    // Holds the events in arrival order: percents as numbers, then "settled", and then "finished"
    // or "failed".
    QStringList events;
    // Becomes false the first time any signal is handled off the application's main thread, and
    // stays false.
    bool allOnThisThread = true;
    void note(const QString& event) {
        events.append(event);
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            allOnThisThread = false;
    }
    void watch(Job* job) {
        // These lambdas are connected without a context object, so each runs on the thread that
        // emits the signal. note therefore tells which thread the job reports from.
        QObject::connect(job, &Job::progress, [this](int p) { note(QString::number(p)); });
        QObject::connect(job, &Job::settled, [this] { note("settled"); });
        QObject::connect(job, &Job::finished, [this] { note("finished"); });
        QObject::connect(job, &Job::failed, [this](const JobFailure& f) {
            note("failed");
            failure = f;
        });
    }
    JobFailure failure;
};

}  // namespace

class JobRunnerTest : public QObject {
    Q_OBJECT

private slots:
    // 250 progress calls must reach the test as 101 reports, one for each percent from 0 to 100,
    // followed by settled and finished. Calls that give the same percent are dropped.
    void progressComesOncePerPercentThenTheEnd() {
        JobRunner runner;
        auto* job = new ScriptedJob([](JobControl& control) {
            for (int i = 1; i <= 250; ++i)
                control.progress(i, 250);
        });
        Recorder recorder;
        recorder.watch(job);
        runner.start(job);
        QTRY_VERIFY_WITH_TIMEOUT(recorder.events.contains("finished"), 10000);
        QVERIFY(recorder.allOnThisThread);
        // The 101 percent reports plus "settled" and "finished".
        QCOMPARE(recorder.events.size(), 101 + 2);
        for (int percent = 0; percent <= 100; ++percent)
            QCOMPARE(recorder.events[percent], QString::number(percent));
        QCOMPARE(recorder.events.mid(101), QStringList({"settled", "finished"}));
    }

    void bodyRunsOffTheCallersThread() {
        JobRunner runner;
        auto* job = new ScriptedJob([](JobControl&) {});
        QPointer<ScriptedJob> watched(job);
        QSignalSpy finished(job, &Job::finished);
        QThread* ranOn = nullptr;
        // ranOn is copied inside the handler because the job is deleted soon after its end has
        // been reported.
        QObject::connect(job, &Job::finished, [&] { ranOn = job->ranOn; });
        runner.start(job);
        QVERIFY(finished.wait(10000));
        QVERIFY(ranOn != nullptr);
        QVERIFY(ranOn != QThread::currentThread());
        // Deleted once its end has been reported.
        QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), 10000);
    }

    // Row 0 throws a Damaged DbError at offset 1234, and row 1 throws an Io error that is expected
    // with offset -1. Row 2 throws a JobFailure itself, and all of its fields, including the
    // userMessageKey, must pass through unchanged.
    void failureCarriesTheEnginesKindAndOffset_data() {
        QTest::addColumn<int>("thrown");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("offset");
        QTest::newRow("damaged") << 0 << int(tldb::DbErrorKind::Damaged) << qint64(1234);
        QTest::newRow("input/output") << 1 << int(tldb::DbErrorKind::Io) << qint64(-1);
        QTest::newRow("described by the job") << 2 << int(tldb::DbErrorKind::Damaged) << qint64(77);
    }

    void failureCarriesTheEnginesKindAndOffset() {
        QFETCH(int, thrown);
        QFETCH(int, kind);
        QFETCH(qint64, offset);
        JobRunner runner;
        auto* job = new ScriptedJob([thrown](JobControl& control) {
            // progress(1, 2) is 50 percent, so "50" comes before "settled" and "failed".
            control.progress(1, 2);
            if (thrown == 0) throw tldb::DbError::Damaged(1234, "track chunk too long");
            if (thrown == 1) throw tldb::DbError::Io("/x/iTunesDB", "cannot be read");
            throw JobFailure{tldb::DbErrorKind::Damaged, "described", 77, "Some key"};
        });
        Recorder recorder;
        recorder.watch(job);
        runner.start(job);
        QTRY_VERIFY_WITH_TIMEOUT(recorder.events.contains("failed"), 10000);
        // settled comes before failed, just as it comes before finished.
        QCOMPARE(recorder.events, QStringList({"50", "settled", "failed"}));
        QCOMPARE(int(recorder.failure.kind), kind);
        QCOMPARE(recorder.failure.offset, offset);
        if (thrown == 0) QVERIFY(recorder.failure.message.contains("offset 1234 "));
        QCOMPARE(recorder.failure.userMessageKey, thrown == 2 ? QString("Some key") : QString());
    }

    void cancelledJobReportsNothingMore() {
        JobRunner runner;
        auto gate = std::make_shared<QSemaphore>();
        auto sawCancel = std::make_shared<std::atomic<bool>>(false);
        auto* job = new ScriptedJob([gate, sawCancel](JobControl& control) {
            control.progress(1, 4);
            // The body blocks here until the test has called cancelAll, so cancelled() is certain
            // to be true when it is read.
            gate->acquire();
            *sawCancel = control.cancelled();
            // Both this report and the post below come after the cancel and must not be delivered.
            // The events stay "25" and "settled", and the posted QFAIL never runs.
            control.progress(4, 4);
            control.post([] { QFAIL("a cancelled job's post ran"); });
        });
        QPointer<ScriptedJob> watched(job);
        Recorder recorder;
        recorder.watch(job);
        runner.start(job);
        QTRY_VERIFY_WITH_TIMEOUT(recorder.events.contains("25"), 10000);
        runner.cancelAll();
        gate->release();
        QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), 10000);
        QVERIFY(sawCancel->load());
        QCOMPARE(recorder.events, QStringList({"25", "settled"}));
    }

    // The bodies loop until they are cancelled, and the runner is destroyed at the end of the
    // inner scope. ended is 3 right after that scope, which shows the destructor cancels each body
    // and waits for it to end.
    void runnerWaitsForEveryBodyBeforeItGoes() {
        auto ended = std::make_shared<std::atomic<int>>(0);
        auto gate = std::make_shared<QSemaphore>();
        {
            JobRunner runner;
            for (int i = 0; i < 3; ++i) {
                runner.start(new ScriptedJob([ended, gate](JobControl& control) {
                    gate->acquire();
                    while (!control.cancelled())
                        QThread::msleep(1);
                    ++*ended;
                }));
            }
            QVERIFY(runner.hasRunningJobs());
            // The bodies are let go only after hasRunningJobs has been checked, so all three are
            // still running when the runner is destroyed.
            gate->release(3);
        }
        QCOMPARE(ended->load(), 3);
    }
};

std::unique_ptr<QObject> MakeJobRunnerTest() {
    return std::make_unique<JobRunnerTest>();
}

#include "JobRunnerTest.moc"

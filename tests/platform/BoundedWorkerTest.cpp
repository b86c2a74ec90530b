// The child that answers requests: one child serves many requests, a request
// that runs past its limit or crashes the child costs only that request, and
// the child holds none of the caller's descriptors (a copied descriptor of a
// locked file would keep the lock taken).
#include "platform/BoundedChild.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#include <thread>

using namespace std::chrono_literals;
using platform::BoundedWorker;

namespace {

// Answers with the child's process id; "crash" and "hang" do as they say.
QByteArray ChildIdOr(const QByteArray& request) {
    if (request == "crash") std::raise(SIGSEGV);
    if (request == "hang") std::this_thread::sleep_for(1h);
    return QByteArray::number(qint64(::getpid()));
}

TEST(BoundedWorker, OneChildAnswersEveryRequestAndALostRequestCostsOnlyItself) {
    BoundedWorker worker(ChildIdOr);
    const std::optional<QByteArray> first = worker.Ask("id", 2s);
    ASSERT_TRUE(first);
    EXPECT_NE(first->toLongLong(), qint64(::getpid()));
    EXPECT_EQ(worker.Ask("id", 2s), first);

    for (const QByteArray& lost : {QByteArray("crash"), QByteArray("hang")}) {
        SCOPED_TRACE(lost.constData());
        EXPECT_FALSE(worker.Ask(lost, 300ms));
        const std::optional<QByteArray> next = worker.Ask("id", 2s);
        ASSERT_TRUE(next);
        EXPECT_NE(next, first);  // a fresh child
    }
}

TEST(BoundedWorker, TheChildHoldsNoCopyOfTheCallersDescriptors) {
    QTemporaryDir folder;
    const QByteArray lockPath = (folder.path() + QStringLiteral("/lock")).toLocal8Bit();
    const int held = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    BoundedWorker worker(ChildIdOr);
    ASSERT_TRUE(worker.Ask("id", 2s));  // the child is made while the lock is held
    ::close(held);                      // lets go, as a writer does after its commit

    const int other = ::open(lockPath.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
}

}  // namespace

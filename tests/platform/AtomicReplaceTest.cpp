// The one atomic replacement and the writer's file lock, on a real folder.
#include "platform/AtomicReplace.h"
#include "platform/FileLock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Returns a marker instead of empty bytes, so a missing file never compares equal to an empty one.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// An ASSERT failing inside this void helper returns only from the helper, not from the calling
// test.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Lists every entry, hidden ones included, so a leftover temporary or lock file shows up in the
// comparisons.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// With keepExisting set, the failure is reported at the rename step with the EEXIST text, the old
// content stays, and no temporary remains beside the target.
TEST(AtomicReplace, KeepExistingRefusesAnExistingTargetAndLeavesIt) {
    QTemporaryDir dir;
    const QString target = dir.filePath("t");
    Write(target, "old");
    platform::ReplaceOptions options;
    options.keepExisting = true;
    const auto failure = platform::WriteFileAtomically(target, "new", options);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->step, platform::ReplaceStep::Rename);
    EXPECT_EQ(failure->why, QString::fromLocal8Bit(strerror(EEXIST)));
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Entries(dir.path()), QStringList{"t"});
}

// The beforeRename hook's text becomes the failure reason, and the new bytes never replace the old
// ones nor leave a temporary behind.
TEST(AtomicReplace, ABeforeRenameRefusalAbandonsTheReplacement) {
    QTemporaryDir dir;
    const QString target = dir.filePath("t");
    Write(target, "old");
    platform::ReplaceOptions options;
    options.beforeRename = [] { return QStringLiteral("changed meanwhile"); };
    const auto failure = platform::WriteFileAtomically(target, "new", options);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->why, "changed meanwhile");
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Entries(dir.path()), QStringList{"t"});
}

// Sources a copy must refuse at once: a FIFO (whose open would wait for a
// writer), a folder, a missing file; a cancelled copy leaves nothing.
TEST(AtomicReplace, CopyRefusesWhatIsNoRegularFileWithoutWaiting) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    // A FIFO's open for reading would block until a writer appears; the two-second bound below
    // catches a copy that waits on it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A 3 MiB source copied with the cancel flag already set shows that a cancelled copy leaves no
    // partial target.
    Write(dir.filePath("song"), QByteArray(3 << 20, 's'));
    const std::atomic<bool> cancelled{true};
    platform::ReplaceOptions cancel;
    cancel.cancel = &cancelled;
    struct Case {
        const char* source;
        platform::ReplaceOptions options;
        const char* why;
    };
    // An empty source name gives the folder itself, which is refused as not a regular file.
    for (const Case& c : {Case{"fifo", {}, "not a regular file"}, Case{"", {}, "not a regular"},
                          Case{"missing", {}, "No such file"}, Case{"song", cancel, "cancelled"}}) {
        QElapsedTimer timer;
        timer.start();
        const auto failure =
            platform::CopyFileAtomically(dir.filePath(c.source), dir.filePath("copy"), c.options);
        ASSERT_TRUE(failure) << c.source;
        EXPECT_TRUE(failure->why.contains(c.why)) << failure->why.toStdString();
        EXPECT_LT(timer.elapsed(), 2000) << c.source;
        EXPECT_FALSE(QFile::exists(dir.filePath("copy"))) << c.source;
    }
    // Only the two sources remain: no copy, temporary or lock file survives any case.
    EXPECT_EQ(Entries(dir.path()), (QStringList{"fifo", "song"}));
}

TEST(AtomicReplace, StaleTemporariesOfTheTargetAloneAreRemoved) {
    QTemporaryDir dir;
    // Only the target's name plus ".tracklark-" and six letters or digits counts as stale, so 2 of
    // the 7 files go. The lock, a longer suffix, and the temporaries of a ".bak" name or another
    // file are all kept.
    for (const char* name : {"iTunesDB", "iTunesDB.tracklark-a1B2c3", "iTunesDB.tracklark-zzzzzz",
                             "iTunesDB.tracklark-lock", "iTunesDB.bak.tracklark-a1B2c3",
                             "iTunesDB.tracklark-toolong", "other.tracklark-a1B2c3"})
        Write(dir.filePath(name), "x");
    EXPECT_EQ(platform::RemoveStaleTemporaries(dir.filePath("iTunesDB")), 2);
    EXPECT_EQ(Entries(dir.path()),
              (QStringList{"iTunesDB", "iTunesDB.bak.tracklark-a1B2c3", "iTunesDB.tracklark-lock",
                           "iTunesDB.tracklark-toolong", "other.tracklark-a1B2c3"}));
}

// A zero-wait Acquire succeeds at once. A second one waits at least its 200 ms and reports
// TimedOut. After the first holder is dropped, a zero-wait Acquire reports Taken.
TEST(ExclusiveFileLock, ASecondHolderWaitsItsTimeThenGetsTheLockOnceTheFirstLetsGo) {
    QTemporaryDir dir;
    const QString path = dir.filePath("lock");
    platform::ExclusiveFileLock::Outcome outcome{};
    QString why;
    auto first =
        platform::ExclusiveFileLock::Acquire(path, std::chrono::milliseconds(0), outcome, why);
    ASSERT_TRUE(first);
    QElapsedTimer timer;
    timer.start();
    auto second =
        platform::ExclusiveFileLock::Acquire(path, std::chrono::milliseconds(200), outcome, why);
    EXPECT_FALSE(second);
    EXPECT_EQ(outcome, platform::ExclusiveFileLock::Outcome::TimedOut);
    EXPECT_GE(timer.elapsed(), 200);
    // Resetting the first holder releases the lock and, as checked next, removes the lock file.
    first.reset();
    EXPECT_FALSE(QFile::exists(path)) << "the lock file goes with its holder";
    second = platform::ExclusiveFileLock::Acquire(path, std::chrono::milliseconds(0), outcome, why);
    EXPECT_TRUE(second);
    EXPECT_EQ(outcome, platform::ExclusiveFileLock::Outcome::Taken);
}

// A lock file that cannot be created reports Failed, with a reason naming both the path and the
// system's ENOENT text.
TEST(ExclusiveFileLock, AFolderThatRefusesTheLockFileSaysWhy) {
    platform::ExclusiveFileLock::Outcome outcome{};
    QString why;
    const auto lock = platform::ExclusiveFileLock::Acquire(
        "/nonexistent/folder/lock", std::chrono::milliseconds(0), outcome, why);
    EXPECT_FALSE(lock);
    EXPECT_EQ(outcome, platform::ExclusiveFileLock::Outcome::Failed);
    EXPECT_TRUE(why.contains("/nonexistent/folder/lock")) << why.toStdString();
    EXPECT_TRUE(why.contains(QString::fromLocal8Bit(strerror(ENOENT)))) << why.toStdString();
}

}  // namespace

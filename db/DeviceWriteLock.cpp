#include "db/DeviceWriteLock.h"

#include "db/DbError.h"
#include "platform/AtomicReplace.h"

#include <atomic>

namespace tldb {
namespace {

std::atomic<qint64> writerLockWaitMs{30000};

platform::ExclusiveFileLock TakeLock(const QString& dbFile) {
    platform::ExclusiveFileLock::Outcome outcome{};
    QString why;
    std::optional<platform::ExclusiveFileLock> lock = platform::ExclusiveFileLock::Acquire(
        DeviceWriteLock::LockFilePath(dbFile), WriterLockWait(), outcome, why);
    if (lock) return std::move(*lock);
    if (outcome == platform::ExclusiveFileLock::Outcome::TimedOut) {
        throw DbError::Busy(dbFile,
                            QStringLiteral("the device is busy: another program has been "
                                           "writing to it for more than %1 s (%2); nothing written")
                                .arg(double(WriterLockWait().count()) / 1000.0)
                                .arg(why));
    }
    throw DbError::Io(dbFile, why);
}

}  // namespace

void SetWriterLockWait(std::chrono::milliseconds wait) {
    writerLockWaitMs.store(wait.count());
}

std::chrono::milliseconds WriterLockWait() {
    return std::chrono::milliseconds(writerLockWaitMs.load());
}

DeviceWriteLock::DeviceWriteLock(const QString& dbFile) : lock_(TakeLock(dbFile)) {
    platform::RemoveStaleTemporaries(dbFile);
}

QString DeviceWriteLock::LockFilePath(const QString& dbFile) {
    return dbFile + QStringLiteral(".tracklark-lock");
}

}  // namespace tldb

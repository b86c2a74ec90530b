#pragma once
// An exclusive lock on a file, shared by every process and thread that locks
// the same path: the kernel's flock(), which it drops when the holder dies, so
// a killed writer never leaves the lock taken.
#include <QString>

#include <chrono>
#include <optional>

namespace platform {

class ExclusiveFileLock {
public:
    enum class Outcome { Taken, TimedOut, Failed };

    // Locks `path` (created when missing), waiting up to `wait` for another
    // holder to let go. `why` says what failed (the errno text and the path).
    static std::optional<ExclusiveFileLock> Acquire(const QString& path,
                                                    std::chrono::milliseconds wait,
                                                    Outcome& outcome, QString& why);

    // Removes the file and lets go. A waiter that opened the removed file sees
    // that its lock names no file any more and locks the path afresh.
    ~ExclusiveFileLock();
    ExclusiveFileLock(ExclusiveFileLock&& other) noexcept;
    ExclusiveFileLock& operator=(ExclusiveFileLock&& other) noexcept;
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

private:
    ExclusiveFileLock(QByteArray path, int fd);
    void Release();

    QByteArray path_;
    int fd_ = -1;
};

}  // namespace platform

/*
 * Takes an exclusive flock on a lock file, retrying until a deadline, and deletes the file on
 * release. A holder unlinks the file while it still holds the lock, so a waiter that then gets the
 * lock may hold a file that is no longer at the path. Acquire checks for this and opens the path
 * again. The move operations hand over the descriptor, so only one object unlinks and closes it.
 * Outcome and why tell the caller what happened.
 */
#include "platform/FileLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <thread>

namespace platform {
namespace {

constexpr std::chrono::milliseconds kPollInterval{20};

// True when `fd` is still the file `path` names: a holder removes the file
// when it lets go, and whoever waited on the removed file must start again.
bool StillNamedBy(int fd, const QByteArray& path) {
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) < 0 || ::stat(path.constData(), &named) < 0) return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

std::optional<ExclusiveFileLock> ExclusiveFileLock::Acquire(const QString& path,
                                                            std::chrono::milliseconds wait,
                                                            Outcome& outcome, QString& why) {
    const QByteArray name = QFile::encodeName(path);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // O_NOFOLLOW refuses a symbolic link at the path, and O_CLOEXEC keeps the descriptor out
        // of programs started by exec.
        const int fd =
            ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            outcome = Outcome::Failed;
            why = QStringLiteral("cannot create the lock file %1: %2")
                      .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            return std::nullopt;
        }
        // LOCK_NB makes flock fail with EWOULDBLOCK while another holds the lock. The loop sleeps
        // kPollInterval between tries, so a wait of zero gives exactly one try and then TimedOut.
        while (::flock(fd, LOCK_EX | LOCK_NB) < 0) {
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) {
                outcome = Outcome::Failed;
                why = QStringLiteral("cannot lock %1: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
                ::close(fd);
                return std::nullopt;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                outcome = Outcome::TimedOut;
                why = QStringLiteral("another program holds %1").arg(path);
                ::close(fd);
                return std::nullopt;
            }
            std::this_thread::sleep_for(kPollInterval);
        }
        // If the path now names another file, or none, the lock is on a removed file. It is
        // closed, and the loop reopens the path, creating it if needed.
        if (StillNamedBy(fd, name)) {
            outcome = Outcome::Taken;
            return ExclusiveFileLock(name, fd);
        }
        ::close(fd);
    }
}

ExclusiveFileLock::ExclusiveFileLock(QByteArray path, int fd) : path_(std::move(path)), fd_(fd) {}

ExclusiveFileLock::~ExclusiveFileLock() {
    Release();
}

ExclusiveFileLock::ExclusiveFileLock(ExclusiveFileLock&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_) {
    // An fd_ of -1 marks the moved-from object as empty, so its destructor's Release does nothing.
    other.fd_ = -1;
}

ExclusiveFileLock& ExclusiveFileLock::operator=(ExclusiveFileLock&& other) noexcept {
    if (this != &other) {
        Release();
        path_ = std::move(other.path_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void ExclusiveFileLock::Release() {
    if (fd_ < 0) return;
    // Removed while still held, so nobody can lock this file after we let go.
    ::unlink(path_.constData());
    ::close(fd_);
    fd_ = -1;
}

}  // namespace platform

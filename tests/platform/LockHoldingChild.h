#pragma once
#include "platform/SingleInstance.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// Test helper: a second process that takes the single-instance lock `name`,
// reports, and holds it until told to end. Only async-signal-safe calls run
// in the child, so forking a process with threads is safe.
class LockHoldingChild {
public:
    LockHoldingChild(const LockHoldingChild&) = delete;
    LockHoldingChild& operator=(const LockHoldingChild&) = delete;

    explicit LockHoldingChild(const QString& name) {
        platform::SingleInstance probe(name);
        const QByteArray path = QFile::encodeName(probe.lockFilePath());
        if (::pipe(toParent_) != 0 || ::pipe(toChild_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toParent_[0]);
            ::close(toChild_[1]);
            const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
            const char result = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? 'y' : 'n';
            (void)!::write(toParent_[1], &result, 1);
            char ignored;
            (void)!::read(toChild_[0], &ignored, 1);  // returns when the parent closes
            ::_exit(0);
        }
        ::close(toParent_[1]);
        ::close(toChild_[0]);
        char result = 'n';
        locked_ = ::read(toParent_[0], &result, 1) == 1 && result == 'y';
    }
    ~LockHoldingChild() { end(); }

    bool locked() const { return locked_; }

    // Ends the child and waits for it; its lock goes with it.
    void end() {
        if (pid_ <= 0) return;
        ::close(toChild_[1]);
        ::close(toParent_[0]);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    int toParent_[2] = {-1, -1};
    int toChild_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool locked_ = false;
};

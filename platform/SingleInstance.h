#pragma once
#include <QString>

namespace platform {

// A per-user named lock that tells whether another copy of the program runs.
// The operating system drops it when the holding process ends, so a crashed
// copy never blocks the next start.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the lock (no other copy runs); the lock
    // is then held for the life of this object.
    bool acquire();

    // Where the lock lives; tests use it to check the name is per-user.
    QString lockFilePath() const;

private:
    QString lockPath_;
    int fd_ = -1;
};

}  // namespace platform

#pragma once
// One writer at a time per device. Every writer (the command-line tool, the
// window program, any of its jobs) holds this lock from loading the database
// to the end of its commit, so each edit applies to the newest file and none
// overwrites another's. The lock lives in a file beside the database; the
// kernel drops it when the holding process dies.
#include "platform/FileLock.h"

#include <QString>

#include <chrono>

namespace tldb {

// How long a writer waits for another one before giving up (DbError::Busy).
// Process-wide; 30 seconds unless set.
void SetWriterLockWait(std::chrono::milliseconds wait);
std::chrono::milliseconds WriterLockWait();

class DeviceWriteLock {
public:
    // Takes the lock of the device holding `dbFile`, waiting up to
    // WriterLockWait(). Then removes the temporary database files a killed
    // writer left beside `dbFile`. Throws DbError::Busy when the wait ran
    // out, DbError::Io when the lock cannot be taken (a read-only device).
    explicit DeviceWriteLock(const QString& dbFile);

    // "<dbFile>.tracklark-lock".
    static QString LockFilePath(const QString& dbFile);

private:
    platform::ExclusiveFileLock lock_;
};

}  // namespace tldb

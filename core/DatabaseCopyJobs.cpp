/*
 * Backup and restore jobs: each body makes one engine call on the device root and throws a failed
 * status as the job's failure.
 */
#include "core/DatabaseCopyJobs.h"

#include "device/DatabaseBackup.h"

namespace tlcore {

BackupJob::BackupJob(QString deviceRoot, QObject* parent)
    : Job(parent), root_(std::move(deviceRoot)) {}

void BackupJob::run(JobControl&) {
    ThrowIfFailed(device::BackupDatabase(root_));
}

RestoreJob::RestoreJob(QString deviceRoot, QObject* parent)
    : Job(parent), root_(std::move(deviceRoot)) {}

void RestoreJob::run(JobControl&) {
    ThrowIfFailed(device::RestoreDatabase(root_));
}

}  // namespace tlcore

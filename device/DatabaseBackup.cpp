/*
 * Backs up and restores the device database by atomic copy between DatabaseFile and BackupFile
 * under the volume root.
 */
#include "device/DatabaseBackup.h"

#include "db/DeviceWriteLock.h"
#include "db/InsideDevice.h"
#include "device/AtomicFileCopy.h"
#include "device/DeviceFiles.h"

namespace device {

tldb::DbStatus BackupDatabase(const QString& root) {
    const tldb::DbStatus inside =
        tldb::CatchDbError([&] { tldb::RequireInsideDevice(root, BackupFile(root)); });
    // The copy runs only when the backup path lies inside the device; otherwise that failure is
    // returned.
    return inside ? CopyFileAtomically(DatabaseFile(root), BackupFile(root)) : inside;
}

tldb::DbStatus RestoreDatabase(const QString& root) {
    // A restore replaces the database like any writer, so it waits its turn.
    tldb::DbStatus copied;
    const tldb::DbStatus locked = tldb::CatchDbError([&] {
        tldb::RequireInsideDevice(root, DatabaseFile(root));
        // The lock is held for the whole copy and released when the lambda ends.
        const tldb::DeviceWriteLock lock(DatabaseFile(root));
        copied = CopyFileAtomically(BackupFile(root), DatabaseFile(root));
    });
    // A failed check or lock takes precedence over the copy's status.
    return locked ? copied : locked;
}

}  // namespace device

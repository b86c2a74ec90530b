#include "device/DatabaseBackup.h"

#include "db/DeviceWriteLock.h"
#include "device/AtomicFileCopy.h"
#include "device/DeviceFiles.h"

namespace device {

tldb::DbStatus BackupDatabase(const QString& root) {
    return CopyFileAtomically(DatabaseFile(root), BackupFile(root));
}

tldb::DbStatus RestoreDatabase(const QString& root) {
    // A restore replaces the database like any writer, so it waits its turn.
    tldb::DbStatus copied;
    const tldb::DbStatus locked = tldb::CatchDbError([&] {
        const tldb::DeviceWriteLock lock(DatabaseFile(root));
        copied = CopyFileAtomically(BackupFile(root), DatabaseFile(root));
    });
    return locked ? copied : locked;
}

}  // namespace device

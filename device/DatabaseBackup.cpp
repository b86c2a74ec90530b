#include "device/DatabaseBackup.h"

#include "device/AtomicFileCopy.h"
#include "device/DeviceFiles.h"

namespace device {

tldb::DbStatus BackupDatabase(const QString& root) {
    return CopyFileAtomically(DatabaseFile(root), BackupFile(root));
}

tldb::DbStatus RestoreDatabase(const QString& root) {
    return CopyFileAtomically(BackupFile(root), DatabaseFile(root));
}

}  // namespace device

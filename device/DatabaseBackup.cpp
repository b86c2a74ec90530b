#include "device/DatabaseBackup.h"

#include "device/AtomicFileCopy.h"
#include "device/DeviceFiles.h"

namespace device {

bool BackupDatabase(const QString& root) {
    return CopyFileAtomically(DatabaseFile(root), BackupFile(root));
}

bool RestoreDatabase(const QString& root) {
    return CopyFileAtomically(BackupFile(root), DatabaseFile(root));
}

}  // namespace device

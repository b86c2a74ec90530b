/*
 * Copies the device's database file to its backup file and back, each by CopyFileAtomically,
 * returning whether the copy succeeded.
 */
#include "app/device/DatabaseBackup.h"

#include "app/device/AtomicFileCopy.h"
#include "app/device/DeviceFiles.h"

namespace device {

bool BackupDatabase(const QString& root)
{
    return CopyFileAtomically(DatabaseFile(root), BackupFile(root));
}

bool RestoreDatabase(const QString& root)
{
    return CopyFileAtomically(BackupFile(root), DatabaseFile(root));
}

}  // namespace device

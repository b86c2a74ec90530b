#include "device/DeviceScan.h"

#include "device/AtomicFileCopy.h"
#include "device/DeviceFiles.h"

#include <QFileInfo>

namespace device {

std::optional<QString> FindDeviceRoot(const QList<platform::Volume>& volumes) {
    for (const platform::Volume& volume : volumes) {
        if (volume.removable && QFileInfo(ITunesFolder(volume.root)).isDir()) return volume.root;
    }
    return std::nullopt;
}

DeviceBinding BindDevice(const QString& root) {
    const QString database = DatabaseFile(root);
    // Without overwriting: the backup keeps the database as first seen, or as
    // at the last explicit backup. No database, no copy; nothing to report.
    // Written atomically and synced, as a device may be unplugged right after
    // it was found and a torn backup would then be kept for good.
    const QString backup = BackupFile(root);
    if (!QFileInfo::exists(backup)) CopyFileAtomically(database, backup);
    return {root, QFileInfo(database).isFile() ? database : QString()};
}

}  // namespace device

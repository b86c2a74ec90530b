#include "platform/volumes/MountedVolumeSource.h"

#include "platform/volumes/EnvironmentVolumes.h"
#include "platform/volumes/MountInfo.h"
#include "platform/volumes/RemovableBlockDevice.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace platform {
namespace {

QByteArray readMountInfo(const QString& path) {
    // A proc file reports size 0, so it is read to its end rather than by size.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

}  // namespace

MountedVolumeSource::MountedVolumeSource(QString mountInfoPath, QString sysRoot)
    : mountInfoPath_(std::move(mountInfoPath)), sysRoot_(std::move(sysRoot)) {}

QList<Volume> MountedVolumeSource::Volumes() const {
    QList<Volume> volumes;
    // The named folders come first so that, for a folder that is also a mount
    // point, its "removable" mark survives the removal of repeated roots.
    const QStringList named = EnvironmentVolumeFolders();
    for (const QString& folder : named) {
        if (QFileInfo(folder).isDir()) volumes.append({folder, true});
    }
    const QList<MountEntry> mounts = ParseMountInfo(readMountInfo(mountInfoPath_));
    for (const MountEntry& mount : mounts) {
        // No block device behind it (proc, tmpfs, network), or no longer one: a
        // disk pulled without unmounting leaves its mount behind.
        if (mount.major == 0 || !BlockDeviceExists(mount.major, mount.minor, sysRoot_)) continue;
        volumes.append(
            {mount.mountPoint, IsRemovableBlockDevice(mount.major, mount.minor, sysRoot_)});
    }
    SortVolumesByRoot(volumes);
    return volumes;
}

}  // namespace platform

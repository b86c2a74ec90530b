#include "platform/volumes/MountedVolumeSource.h"

#include "platform/volumes/EnvironmentVolumes.h"
#include "platform/volumes/MountInfo.h"
#include "platform/volumes/RemovableBlockDevice.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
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
    const QList<MountEntry> mounts = ParseMountInfo(readMountInfo(mountInfoPath_));
    for (const MountEntry& mount : mounts) {
        // No block device behind it (proc, tmpfs, network), or no longer one: a
        // disk pulled without unmounting leaves its mount behind.
        if (mount.major == 0 || !BlockDeviceExists(mount.major, mount.minor, sysRoot_)) continue;
        volumes.append(
            {mount.mountPoint, IsRemovableBlockDevice(mount.major, mount.minor, sysRoot_)});
    }
    SortVolumesByRoot(volumes);
    // The named folders come after the real volumes, so an iPod attached while a
    // demo device or a disk image is named is the one found. A named folder that
    // is a mount point keeps its place and counts as removable.
    const QStringList named = EnvironmentVolumeFolders();
    for (const QString& folder : named) {
        if (!QFileInfo(folder).isDir()) continue;
        auto mounted = std::find_if(volumes.begin(), volumes.end(),
                                    [&](const Volume& v) { return v.root == folder; });
        if (mounted != volumes.end()) {
            mounted->removable = true;
        } else {
            volumes.append({folder, true});
        }
    }
    return volumes;
}

}  // namespace platform

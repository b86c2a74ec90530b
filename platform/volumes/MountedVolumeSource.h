#pragma once
#include "platform/volumes/Volume.h"

namespace platform {

// The real volume list: every mount of a present block device from the mount table,
// marked removable from sysfs, sorted by root, then the existing
// TRACKLARK_VOLUMES folders (always removable) in the order named. The paths are parameters only so
// tests can point them at a sample mount table and a fake sysfs tree.
class MountedVolumeSource final : public VolumeSource {
public:
    explicit MountedVolumeSource(QString mountInfoPath = QStringLiteral("/proc/self/mountinfo"),
                                 QString sysRoot = QStringLiteral("/sys"));

    QList<Volume> Volumes() const override;

private:
    QString mountInfoPath_;
    QString sysRoot_;
};

}  // namespace platform

#pragma once
#include <QString>

namespace platform {

// Whether the kernel still has the block device major:minor. A mount can
// outlive its device when a disk is pulled without unmounting it first.
bool BlockDeviceExists(unsigned major, unsigned minor,
                       const QString& sysRoot = QStringLiteral("/sys"));

// Whether the block device major:minor is removable: the disk (or the disk
// holding the partition) has sysfs attribute "removable" = 1, or a USB device
// is among its parents (USB disks often report removable = 0, iPods among them).
// `sysRoot` is "/sys" outside tests. A number without a block device (tmpfs,
// network file systems) is not removable.
bool IsRemovableBlockDevice(unsigned major, unsigned minor,
                            const QString& sysRoot = QStringLiteral("/sys"));

}  // namespace platform

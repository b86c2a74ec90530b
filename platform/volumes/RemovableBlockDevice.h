#pragma once
#include <QString>

namespace platform {

// Whether the block device major:minor is removable: the disk (or the disk
// holding the partition) has sysfs attribute "removable" = 1, or a USB device
// is among its parents (USB disks often report removable = 0, iPods among them).
// `sysRoot` is "/sys" outside tests. A number without a block device (tmpfs,
// network file systems) is not removable.
bool IsRemovableBlockDevice(unsigned major, unsigned minor,
                            const QString& sysRoot = QStringLiteral("/sys"));

}  // namespace platform

#pragma once
#include <QString>

namespace platform {

// The USB serial number of the device whose file system holds `folder`: the
// mount with the longest mount point at or above `folder` (from
// `mountInfoPath`), its block device in sysfs, then the nearest USB device
// above it that has a "serial" attribute. Empty when any step finds nothing
// (no such mount, no block device, not on USB, no serial).
QString UsbSerialNumberOf(const QString& folder,
                          const QString& mountInfoPath = QStringLiteral("/proc/self/mountinfo"),
                          const QString& sysRoot = QStringLiteral("/sys"));

}  // namespace platform

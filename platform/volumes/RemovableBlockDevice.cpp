#include "platform/volumes/RemovableBlockDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {
namespace {

// The block layer's own flag; a USB device's "removable" attribute says
// "removable"/"fixed" about its port instead, so only the exact "1" counts.
bool hasRemovableFlag(const QString& folder) {
    QFile flag(folder + QStringLiteral("/removable"));
    if (!flag.open(QIODevice::ReadOnly)) return false;
    return flag.read(16).trimmed() == "1";
}

bool isUsbDevice(const QString& folder) {
    const QFileInfo subsystem(folder + QStringLiteral("/subsystem"));
    return subsystem.isSymLink() && QFileInfo(subsystem.symLinkTarget()).fileName() == u"usb";
}

// /sys/dev/block/M:m links into the device tree, e.g.
// /sys/devices/pci0000:00/.../usb2/2-1/2-1:1.0/host6/.../block/sdb/sdb1
// Empty when there is no such block device.
QString deviceFolder(unsigned major, unsigned minor, const QString& sysRoot) {
    const QString link = QStringLiteral("%1/dev/block/%2:%3").arg(sysRoot).arg(major).arg(minor);
    return QFileInfo(link).canonicalFilePath();
}

}  // namespace

bool BlockDeviceExists(unsigned major, unsigned minor, const QString& sysRoot) {
    return !deviceFolder(major, minor, sysRoot).isEmpty();
}

bool IsRemovableBlockDevice(unsigned major, unsigned minor, const QString& sysRoot) {
    const QString device = deviceFolder(major, minor, sysRoot);
    if (device.isEmpty()) return false;
    const QString top = QFileInfo(sysRoot + QStringLiteral("/devices")).canonicalFilePath();
    for (QString folder = device; folder.size() > top.size() && folder.startsWith(top);
         folder = QFileInfo(folder).path()) {
        if (hasRemovableFlag(folder) || isUsbDevice(folder)) return true;
    }
    return false;
}

}  // namespace platform

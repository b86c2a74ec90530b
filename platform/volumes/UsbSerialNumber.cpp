#include "platform/volumes/UsbSerialNumber.h"

#include "platform/volumes/MountInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {
namespace {

QByteArray ReadSmallFile(const QString& path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(limit);
}

bool IsUnder(const QString& path, const QString& mountPoint) {
    if (mountPoint == u"/") return true;
    return path == mountPoint || path.startsWith(mountPoint + u'/');
}

// The mount holding `path` (canonical): the longest mount point above it.
const MountEntry* HoldingMount(const QList<MountEntry>& mounts, const QString& path) {
    const MountEntry* best = nullptr;
    for (const MountEntry& mount : mounts) {
        if (!IsUnder(path, mount.mountPoint)) continue;
        if (!best || mount.mountPoint.size() > best->mountPoint.size()) best = &mount;
    }
    return best;
}

bool IsUsbDevice(const QString& folder) {
    const QFileInfo subsystem(folder + QStringLiteral("/subsystem"));
    return subsystem.isSymLink() && QFileInfo(subsystem.symLinkTarget()).fileName() == u"usb";
}

}  // namespace

QString UsbSerialNumberOf(const QString& folder, const QString& mountInfoPath,
                          const QString& sysRoot) {
    const QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty()) return {};
    // A proc file reports size 0, so it is read to its end rather than by size.
    QFile mountInfo(mountInfoPath);
    if (!mountInfo.open(QIODevice::ReadOnly)) return {};
    const QList<MountEntry> mounts = ParseMountInfo(mountInfo.readAll());
    const MountEntry* mount = HoldingMount(mounts, path);
    if (!mount || mount->major == 0) return {};
    const QString device =
        QFileInfo(
            QStringLiteral("%1/dev/block/%2:%3").arg(sysRoot).arg(mount->major).arg(mount->minor))
            .canonicalFilePath();
    if (device.isEmpty()) return {};
    const QString top = QFileInfo(sysRoot + QStringLiteral("/devices")).canonicalFilePath();
    // The partition, the disk, the SCSI host, the USB interface, then the USB
    // device: only the last of these carries the serial number.
    for (QString at = device; at.size() > top.size() && at.startsWith(top);
         at = QFileInfo(at).path()) {
        if (!IsUsbDevice(at)) continue;
        const QString serial =
            QString::fromLatin1(ReadSmallFile(at + QStringLiteral("/serial"), 256)).trimmed();
        if (!serial.isEmpty()) return serial;
    }
    return {};
}

}  // namespace platform

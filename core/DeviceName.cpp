/*
 * Names a device after the label of the volume whose root is the device folder, falling back to
 * the fixed default.
 */
#include "core/DeviceName.h"

#include "db/DeviceDatabasePath.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace tlcore {

namespace {

const QString kDefaultDeviceName = QStringLiteral("iPod");

bool SameFolder(const QString& a, const QString& b) {
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

}  // namespace

QString DeviceName(const QString& dbPath) {
    const QString root = tldb::DeviceRootOfDatabaseFile(dbPath);
    if (root.isEmpty()) return kDefaultDeviceName;
    const QStorageInfo volume(root);
    // Canonical paths are compared, so an invalid volume, or a device folder inside a larger
    // volume, gets the default.
    if (!volume.isValid() || !SameFolder(volume.rootPath(), root)) return kDefaultDeviceName;
    const QString label = volume.name();
    return label.isEmpty() ? kDefaultDeviceName : label;
}

}  // namespace tlcore

#include "db/InsideDevice.h"

#include "db/DbError.h"
#include "db/DeviceDatabasePath.h"

#include <QDir>
#include <QFileInfo>

namespace tldb {

namespace {

// The path itself when it exists, a link included (lstat), else its nearest
// existing folder.
QFileInfo NearestExisting(const QString& path) {
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    while (!info.exists() && !info.isSymLink()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath()) break;  // the file system's root
        info = QFileInfo(parent);
    }
    return info;
}

DbError Outside(const QString& path, const QString& why) {
    return DbError::InvalidArgument(
        QStringLiteral("%1 %2; the writers do not write through it").arg(path, why));
}

}  // namespace

void RequireInsideDevice(const QString& deviceRoot, const QString& path) {
    const QString root = QFileInfo(deviceRoot).canonicalFilePath();
    if (root.isEmpty()) throw Outside(deviceRoot, QStringLiteral("is no folder"));
    const QFileInfo nearest = NearestExisting(path);
    // canonicalFilePath is empty for a link whose target does not exist.
    const QString real = nearest.canonicalFilePath();
    if (real.isEmpty()) {
        throw Outside(nearest.absoluteFilePath(),
                      QStringLiteral("is a symbolic link that leads nowhere"));
    }
    const QString inside = root.endsWith(u'/') ? root : root + u'/';
    if (real != root && !real.startsWith(inside)) {
        throw Outside(nearest.absoluteFilePath(),
                      QStringLiteral("leads outside the device (to %1)").arg(real));
    }
}

void RequireDatabaseInsideDevice(const QString& dbFile) {
    const QString root = DeviceRootOfDatabaseFile(dbFile);
    if (!root.isEmpty()) RequireInsideDevice(root, dbFile);
}

}  // namespace tldb

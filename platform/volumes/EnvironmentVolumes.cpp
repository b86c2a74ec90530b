/*
 * Reads TRACKLARK_VOLUMES, makes each entry absolute against the current folder, cleans it, and
 * drops duplicates, keeping the order in which entries first appear.
 */
#include "platform/volumes/EnvironmentVolumes.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QStringList EnvironmentVolumeFolders() {
    QStringList folders;
    const QStringList parts =
        qEnvironmentVariable("TRACKLARK_VOLUMES").split(u':', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString folder = QDir::cleanPath(QFileInfo(part).absoluteFilePath());
        if (!folders.contains(folder)) folders.append(folder);
    }
    return folders;
}

}  // namespace platform

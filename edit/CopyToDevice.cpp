#include "edit/CopyToDevice.h"

#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>

namespace tledit {

bool CopyMusicFileToDevice(const QString& source, const QString& target, qint64 expectedSize) {
    if (!platform::CopyFileTo(source, target, /*failIfExists=*/true)) return false;
    if (QFileInfo(target).size() == expectedSize) return true;
    QFile::remove(target);
    return false;
}

}  // namespace tledit

/*
 * Names, locates and creates the device's music folders, and forms the colon-separated location
 * the database stores for a file in one of them.
 */
#include "edit/MusicFolder.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace tledit {

QString MusicFolderName(int number) {
    return QStringLiteral("F%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString ChooseMusicFolder(RandomSource& random) {
    return MusicFolderName(int(random.Below(kMusicFolderCount)));
}

QString MusicFolderPath(const QString& deviceRoot, const QString& folderName) {
    return platform::ResolvePathIgnoringCase(deviceRoot,
                                             QStringLiteral("iPod_Control/Music/") + folderName);
}

bool EnsureMusicFolder(const QString& folderPath) {
    // The isDir check comes first so an existing folder is left alone; mkpath also creates missing
    // parents and returns false when it fails.
    return QFileInfo(folderPath).isDir() || QDir().mkpath(folderPath);
}

QString DeviceLocation(const QString& folderName, const QString& deviceFileName) {
    return QStringLiteral(":iPod_Control:Music:") + folderName + u':' + deviceFileName;
}

}  // namespace tledit

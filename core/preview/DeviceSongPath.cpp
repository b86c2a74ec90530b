/*
 * Maps a song's colon-separated database location to a file under the device root, resolving each
 * name regardless of letter case and refusing any path that leaves the root.
 */
#include "core/preview/DeviceSongPath.h"

#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <QStringList>

namespace tlcore {

namespace {

bool IsPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

}  // namespace

QString DeviceSongPath(const QString& deviceRoot, const QString& location) {
    if (deviceRoot.isEmpty() || !location.startsWith(u':')) return {};
    // Example: ":iPod_Control:Music:F01:ABCD.mp3" gives four names, each looked up in the folder
    // found for the one before it.
    const QStringList names = location.mid(1).split(u':');
    QString current = deviceRoot;
    for (const QString& name : names) {
        if (!IsPlainName(name)) return {};
        current = platform::FindEntryIgnoringCase(current, name);
        if (current.isEmpty()) return {};
    }
    // Links are followed only as far as they stay on the device.
    const QString root = QFileInfo(deviceRoot).canonicalFilePath();
    const QFileInfo file(current);
    const QString real = file.canonicalFilePath();
    // The trailing slash keeps a sibling such as "/media/ipod2" from matching the root
    // "/media/ipod".
    if (root.isEmpty() || !file.isFile() || !real.startsWith(root + u'/')) return {};
    return current;
}

}  // namespace tlcore

#include "db/DeviceDatabasePath.h"

#include "platform/ProgramFolder.h"

#include <QFileInfo>

namespace tldb {

QString DeviceDatabaseFile(const QString& deviceRoot) {
    return platform::ResolvePathIgnoringCase(deviceRoot,
                                             QStringLiteral("iPod_Control/iTunes/iTunesDB"));
}

QString DeviceRootOfDatabaseFile(const QString& dbFile) {
    // By the names alone: the folders need not exist to be named.
    const QString itunes = QFileInfo(dbFile).absolutePath();
    const QString control = QFileInfo(itunes).absolutePath();
    const QString root = QFileInfo(control).absolutePath();
    if (itunes == control || control == root) return {};  // the path ran out at "/"
    const bool inItunes =
        QFileInfo(itunes).fileName().compare(QStringLiteral("iTunes"), Qt::CaseInsensitive) == 0;
    const bool inControl = QFileInfo(control).fileName().compare(QStringLiteral("iPod_Control"),
                                                                 Qt::CaseInsensitive) == 0;
    return inItunes && inControl ? root : QString();
}

}  // namespace tldb

/*
 * Turns a DB command-line argument into a database file and a device root, and records an error
 * message in the result instead of failing.
 */
#include "cli/DbArgument.h"

#include "db/DeviceDatabasePath.h"

#include <QFileInfo>

namespace tlcli {

ResolvedDb ResolveDbArgument(const QString& argument) {
    ResolvedDb resolved;
    const QFileInfo info(argument);
    if (!info.exists()) {
        resolved.error = QStringLiteral("%1: no such file or folder").arg(argument);
    } else if (info.isDir()) {
        resolved.dbFile = tldb::DeviceDatabaseFile(info.absoluteFilePath());
        resolved.deviceRoot = info.absoluteFilePath();
        // The database path derived from the folder is kept only when that file exists; otherwise
        // dbFile is cleared while deviceRoot stays set, and error marks the result as failed.
        if (!QFileInfo::exists(resolved.dbFile)) {
            resolved.dbFile.clear();
            resolved.error =
                QStringLiteral("%1: no iPod_Control/iTunes/iTunesDB in this folder").arg(argument);
        }
    } else {
        resolved.dbFile = info.absoluteFilePath();
        resolved.deviceRoot = tldb::DeviceRootOfDatabaseFile(resolved.dbFile);
    }
    return resolved;
}

}  // namespace tlcli

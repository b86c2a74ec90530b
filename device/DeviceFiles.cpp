/*
 * Resolves the device's folder, database and backup paths under a volume root, matching existing
 * names ignoring letter case.
 */
#include "device/DeviceFiles.h"

#include "db/DeviceDatabasePath.h"
#include "platform/ProgramFolder.h"

namespace device {

QString ITunesFolder(const QString& root) {
    return platform::ResolvePathIgnoringCase(root, QStringLiteral("iPod_Control/iTunes"));
}

// Delegates to the database code's own lookup, so both resolve the same path.
QString DatabaseFile(const QString& root) {
    return tldb::DeviceDatabaseFile(root);
}

QString BackupFile(const QString& root) {
    return platform::ResolvePathIgnoringCase(root,
                                             QStringLiteral("iPod_Control/iTunes/iTunesDB.bak"));
}

}  // namespace device

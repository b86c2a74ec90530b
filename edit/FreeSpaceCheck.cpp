/*
 * Wraps the platform drive query as the default probe, and adds the file, the database and a fixed
 * growth allowance into the room each copy compares.
 */
#include "edit/FreeSpaceCheck.h"

#include "platform/DiskSpaceKludge.h"

namespace tledit {

FreeBytesProbe DriveFreeBytesProbe() {
    return [](const QString& folder) { return qint64(platform::DriveFreeBytes(folder)); };
}

qint64 RoomNeededFor(qint64 fileSize, qint64 databaseSize) {
    return fileSize + databaseSize + kDatabaseGrowthPerFile;
}

bool HasRoom(qint64 freeBytes, qint64 needed) {
    return freeBytes < 0 || freeBytes >= needed;
}

}  // namespace tledit

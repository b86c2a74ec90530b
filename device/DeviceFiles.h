#pragma once
#include <QString>

namespace device {

// The device's files under a volume root. Names are found ignoring letter case
// (a device formatted elsewhere may spell "IPOD_CONTROL"); a name that does not
// exist keeps the spelling given here, so the path can name a file to create.

// "<root>/iPod_Control/iTunes": the folder whose presence identifies the device.
QString ITunesFolder(const QString& root);

// "<root>/iPod_Control/iTunes/iTunesDB": the database file.
QString DatabaseFile(const QString& root);

// "<root>/iPod_Control/iTunes/iTunesDB.bak": the backup copy.
QString BackupFile(const QString& root);

}  // namespace device

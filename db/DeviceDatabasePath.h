#pragma once
// Where a device keeps its database: iPod_Control/iTunes/iTunesDB under the
// device's root folder. Volumes formatted elsewhere spell the names in any
// letter case ("IPOD_CONTROL"), so each step is matched ignoring case.
#include <QString>

namespace tldb {

// The database file of the device whose root is `deviceRoot`. A step that does
// not exist keeps this spelling, so the path can name a file to create.
QString DeviceDatabaseFile(const QString& deviceRoot);

// The device root of a database file that sits at iPod_Control/iTunes/<file>
// (folder names ignoring case); empty for a file anywhere else.
QString DeviceRootOfDatabaseFile(const QString& dbFile);

}  // namespace tldb

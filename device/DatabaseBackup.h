#pragma once
#include <QString>

namespace device {

// The menu's backup: copies the database of the device at `root` over its
// backup copy. False when there is no database or the copy failed; an old
// backup copy then stays as it was.
bool BackupDatabase(const QString& root);

// The menu's restore: copies the backup copy over the database. False when
// there is no backup copy or the copy failed; the database then stays byte
// for byte as it was. On success the caller rebinds DatabaseFile(root).
bool RestoreDatabase(const QString& root);

}  // namespace device

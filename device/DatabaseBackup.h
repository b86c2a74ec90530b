#pragma once
#include "db/DbError.h"

#include <QString>

namespace device {

// The menu's backup: copies the database of the device at `root` over its
// backup copy. Fails when there is no database or the copy failed; an old
// backup copy then stays as it was.
tldb::DbStatus BackupDatabase(const QString& root);

// The menu's restore: copies the backup copy over the database. Fails when
// there is no backup copy or the copy failed; the database then stays byte
// for byte as it was. On success the caller rebinds DatabaseFile(root).
tldb::DbStatus RestoreDatabase(const QString& root);

}  // namespace device

#pragma once
// Writers stay on the device. A device whose iTunes folder, music folder or
// database is a symbolic link leading elsewhere (another disk, the user's home
// folder) would have every rewrite, lock file and music copy land there; the
// writers refuse such a device instead. Links that stay on the device are
// followed. Reading is left alone.
#include <QString>

namespace tldb {

// Throws DbError::InvalidArgument, naming the path, when `path` (when it does
// not exist yet: the nearest of its folders that does) resolves, links
// followed, to a place outside the real path of `deviceRoot`, or is a link
// that leads nowhere; also when `deviceRoot` itself does not exist.
void RequireInsideDevice(const QString& deviceRoot, const QString& path);

// The same for a database file: checked against the device it sits on
// (iPod_Control/iTunes/<file>); a database file elsewhere (opened by hand) is
// not checked.
void RequireDatabaseInsideDevice(const QString& dbFile);

}  // namespace tldb

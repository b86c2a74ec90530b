#pragma once
#include "tests/interop/support/GpodSummary.h"

#include <QString>

namespace gpodtest {

// Writes `description` to `file` with libgpod's own API (itdb_new,
// itdb_track_new/add, itdb_playlist_new/add/add_track, itdb_write_file).
// The master playlist is the one marked `master` (its title, its members);
// without one, a master titled "iPod" holding every track is put first.
// Members of other playlists are indexes into `tracks`. libgpod renumbers
// track ids from 52 in master order when it writes. Returns an empty text on
// success, else libgpod's error.
QString WriteWithGpod(const GpodDatabase& description, const QString& file);

// The same, written as libgpod writes to a device mounted at `deviceRoot`
// (iPod_Control/iTunes must exist): it reads the device's SysInfo (model,
// FirewireGuid) and SysInfoExtended first, and seals the database with the
// checksum the device needs. The file is deviceRoot/iPod_Control/iTunes/iTunesDB.
QString WriteWithGpodOnDevice(const GpodDatabase& description, const QString& deviceRoot);

}  // namespace gpodtest

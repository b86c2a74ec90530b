#pragma once
// The free space check made before each file of a batch is copied. Besides
// the music file, the device must hold the new database file that the next
// commit writes beside the old one before renaming it over the old one.
#include <QString>

#include <functional>

namespace tledit {

// Bytes free on the volume holding a folder, -1 when it cannot be measured
// (DriveFreeBytes by default; tests inject their own).
using FreeBytesProbe = std::function<qint64(const QString& folder)>;
FreeBytesProbe DriveFreeBytesProbe();

// What one new file adds to the database at most, beyond its texts: the
// track chunk and its data chunk headers, an item in each receiving playlist
// and a place in each index. Generous, so the estimate never falls short.
constexpr qint64 kDatabaseGrowthPerFile = 64 * 1024;

// Room the next file needs: the file itself and a whole database file of the
// size the commit will write.
qint64 RoomNeededFor(qint64 fileSize, qint64 databaseSize);

// True when `freeBytes` covers `needed`. A volume that cannot be measured
// (-1) passes: the copy and the commit then find out for themselves, and a
// failure there removes what they wrote.
bool HasRoom(qint64 freeBytes, qint64 needed);

}  // namespace tledit

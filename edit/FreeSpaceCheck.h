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
// 328-byte track header and its eight data chunk headers (648 bytes), a
// 120-byte item in each receiving playlist (the master and the target in each
// of two playlist sections: 480) and a 4-byte entry in each index (40).
// Rounded up generously, so the estimate does not fall short.
constexpr qint64 kDatabaseGrowthPerFile = 4096;

// Room the next file needs: the file itself and a whole database file of the
// size the commit will write.
qint64 RoomNeededFor(qint64 fileSize, qint64 databaseSize);

// True when `freeBytes` covers `needed`. A volume that cannot be measured
// (-1) passes: the copy and the commit then find out for themselves, and a
// failure there removes what they wrote.
bool HasRoom(qint64 freeBytes, qint64 needed);

}  // namespace tledit

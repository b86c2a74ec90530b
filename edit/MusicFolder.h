#pragma once
// The music folders of the device: F00 to F39 inside iPod_Control/Music. One
// folder, chosen at random when the Add command starts, receives a whole
// batch; it is created when missing.
#include "edit/RandomSource.h"

#include <QString>

namespace tledit {

constexpr int kMusicFolderCount = 40;

// "F07" for 7, "F23" for 23: "F" and the number on two digits.
QString MusicFolderName(int number);

// A folder name for a new batch: MusicFolderName of a random number 0 to 39.
QString ChooseMusicFolder(RandomSource& random);

// The folder on the device below `deviceRoot` (the folder holding
// iPod_Control), each step of iPod_Control/Music/<folder> matched ignoring
// letter case, as device file systems keep names in any case. The steps that
// do not exist keep the spelling given.
QString MusicFolderPath(const QString& deviceRoot, const QString& folderName);

// Creates the folder (and its parents) when missing; true when it exists then.
bool EnsureMusicFolder(const QString& folderPath);

// The location the database stores for a file of the folder:
// ":iPod_Control:Music:F05:ABCD.wav".
QString DeviceLocation(const QString& folderName, const QString& deviceFileName);

}  // namespace tledit

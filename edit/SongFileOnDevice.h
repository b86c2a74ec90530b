#pragma once
// The music file on the device that a song's Location names. The location is
// a text of the database (":iPod_Control:Music:F01:ABCD.mp3", folders
// separated by ':', the leading ':' standing for the device's root), so it is
// taken as untrusted: it must name a regular file inside the device's root.
#include <QHash>
#include <QString>

namespace tledit {

enum class SongFileProblem {
    None,
    BadLocation,    // no leading ':', or a step that is empty, ".", "..", or holds '/', '\' or NUL
    Missing,        // no such file on the device (or no device)
    OutsideDevice,  // a link leads out of the device's root
    NotAFile,       // a folder, FIFO, device node ...
};

struct SongFileFound {
    QString path;      // as found below the root, in the device's spelling; empty on failure
    QString realPath;  // `path` with links resolved; empty on failure
    SongFileProblem problem = SongFileProblem::None;
};

// Lower-cased folder steps ("ipod_control/music/f01") -> the folder found, so
// a batch of songs lists each folder of the device at most once.
using SongFolderCache = QHash<QString, QString>;

// Looks the location up below `deviceRoot` one step at a time, ignoring
// letter case, as device file systems keep names in any case. `folders`, when
// given, remembers the folders found across calls with the same root.
SongFileFound FindSongFileOnDevice(const QString& deviceRoot, const QString& location,
                                   SongFolderCache* folders = nullptr);

// The path of the existing music file, or empty for any problem.
QString SongFileOnDevice(const QString& deviceRoot, const QString& location);

}  // namespace tledit

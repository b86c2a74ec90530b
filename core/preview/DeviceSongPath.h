#pragma once
#include <QString>

namespace tlcore {

// The file of a song on the device: its database location (":iPod_Control:
// Music:F01:ABCD.mp3", folders separated by ':') looked up under the device's
// root one name at a time, ignoring letter case. Empty when the file does not
// exist or the location would lead anywhere but to a file inside the root:
// "." or ".." names, '/' or '\' inside a name, or a link pointing out.
QString DeviceSongPath(const QString& deviceRoot, const QString& location);

}  // namespace tlcore

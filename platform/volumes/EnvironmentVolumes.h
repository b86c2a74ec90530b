#pragma once
#include <QStringList>

namespace platform {

// The folders named in TRACKLARK_VOLUMES (':'-separated), absolute and cleaned,
// whether or not they exist. They count as removable volumes: an iPod mounted
// somewhere the mount table does not show as removable, a disk image, a demo
// device folder.
QStringList EnvironmentVolumeFolders();

}  // namespace platform

/*
 * Decides whether the bound volume is gone by a folder check, then by an exact root match against
 * the list.
 */
#include "device/DeviceRemoval.h"

#include <QFileInfo>

#include <algorithm>

namespace device {

bool IsBoundVolumeGone(const QString& boundRoot, const QList<platform::Volume>& volumes) {
    // A vanished folder answers at once, before the volume list is searched.
    if (!QFileInfo(boundRoot).isDir()) return true;
    return std::none_of(volumes.cbegin(), volumes.cend(),
                        [&](const platform::Volume& volume) { return volume.root == boundRoot; });
}

}  // namespace device

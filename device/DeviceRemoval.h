#pragma once
#include "platform/volumes/Volume.h"

#include <QString>

namespace device {

// Whether the bound device's volume has gone: its root is no longer an
// existing folder, or it is missing from the fresh volume list (an unmounted
// mount point usually stays behind as an empty folder). Any other volume
// coming or going does not matter.
bool IsBoundVolumeGone(const QString& boundRoot, const QList<platform::Volume>& volumes);

}  // namespace device

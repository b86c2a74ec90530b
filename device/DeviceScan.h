#pragma once
#include "platform/volumes/Volume.h"

#include <QString>

#include <optional>

namespace device {

// The root of the first removable volume, in list order, that holds the folder
// "iPod_Control/iTunes" (any letter case). Fixed volumes are never taken, even
// when they hold that folder. One pass of the device timer.
std::optional<QString> FindDeviceRoot(const QList<platform::Volume>& volumes);

// What binding a found device yields.
struct DeviceBinding {
    QString root;    // the device's volume (the drive of older systems)
    QString dbPath;  // the database file; empty when the device has none
};

// Binds the device at `root`: first keeps a backup copy of the database
// beside it unless one exists already (an existing backup stays byte for byte;
// a failed copy is ignored), then names the database file.
DeviceBinding BindDevice(const QString& root);

}  // namespace device

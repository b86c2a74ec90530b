#pragma once
#include <QString>

namespace tlcore {

// The name a device goes by where its database gives none (some tools write
// the master playlist without a title): the label of the volume the device
// is, else "iPod". A device folder inside a larger volume (a copy on a disk)
// is not named after that disk. Reads only; nothing is written.
QString DeviceName(const QString& dbPath);

}  // namespace tlcore

#pragma once
#include <QString>

namespace tlcore {

// The language key of the status text for a database whose playlist titles
// cannot be read: the window unbinds it and shows Translate(key).
inline const QString kUnsupportedIpodMessage = QStringLiteral("Sorry ! Can not support your iPod!");

}  // namespace tlcore

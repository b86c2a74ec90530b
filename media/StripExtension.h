#pragma once

#include <QString>

namespace tlmedia {

// The file name up to, not including, its last "."; the whole name when it has
// no ".". Used as the title of a track whose file carries none.
QString StripExtension(const QString& fileName);

}  // namespace tlmedia

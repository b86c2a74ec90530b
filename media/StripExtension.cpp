/*
 * Cuts a name at its last dot: "a.b.mp3" gives "a.b".
 */
#include "media/StripExtension.h"

namespace tlmedia {

QString StripExtension(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

}  // namespace tlmedia

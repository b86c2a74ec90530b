/*
 * Deduplicates a volume list by root, with the first entry winning, then sorts it by root path.
 */
#include "platform/volumes/Volume.h"

#include <QSet>

#include <algorithm>

namespace platform {

void SortVolumesByRoot(QList<Volume>& volumes) {
    QSet<QString> seen;
    QList<Volume> unique;
    for (const Volume& volume : volumes) {
        if (!seen.contains(volume.root)) {
            seen.insert(volume.root);
            unique.append(volume);
        }
    }
    // QString's < compares UTF-16 code units, so "/media/Z" sorts before "/media/a".
    std::stable_sort(unique.begin(), unique.end(),
                     [](const Volume& a, const Volume& b) { return a.root < b.root; });
    volumes = std::move(unique);
}

}  // namespace platform

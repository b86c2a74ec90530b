/*
 * Keeps the chosen files whose names MediaKindOfFileName recognises, in their order and with any
 * duplicates.
 */
#include "edit/SupportedMusicFiles.h"

#include "media/MediaKind.h"

namespace tledit {

QStringList KeepSupportedMusicFiles(const QStringList& chosenFiles) {
    QStringList kept;
    for (const QString& file : chosenFiles) {
        if (tlmedia::MediaKindOfFileName(file)) kept << file;
    }
    return kept;
}

}  // namespace tledit

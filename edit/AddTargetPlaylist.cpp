/*
 * Resolves which stored ordinary-playlist title a chosen or typed title stands for, comparing
 * without letter case; an empty result means no ordinary playlist matches.
 */
#include "edit/AddTargetPlaylist.h"

namespace tledit {

QString TargetPlaylistFor(const QString& selectedTitle, const QStringList& ordinaryPlaylists) {
    return ordinaryPlaylists.contains(selectedTitle, Qt::CaseInsensitive) ? selectedTitle
                                                                          : QString();
}

QString StoredOrdinaryPlaylistTitle(const QString& typedTitle,
                                    const QStringList& ordinaryPlaylists) {
    if (typedTitle.isEmpty()) return {};
    if (ordinaryPlaylists.contains(typedTitle, Qt::CaseSensitive)) return typedTitle;
    for (const QString& title : ordinaryPlaylists) {
        // Typed "rOCK" among "Rock" and "ROCK" gives "Rock", the first match in list order.
        if (title.compare(typedTitle, Qt::CaseInsensitive) == 0) return title;
    }
    return {};
}

}  // namespace tledit

/*
 * Finds a music file's kind from the lower-cased text after the name's last dot.
 */
#include "media/MediaKind.h"

namespace tlmedia {

std::optional<MediaKind> MediaKindOfFileName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0) return std::nullopt;
    // mid keeps the dot: "Song.MP3" gives ".mp3", and "a.mp3.zip" gives ".zip", which is no kind.
    const QString extension = fileName.mid(dot).toLower();
    if (extension == u".m4a") return MediaKind::Aac;
    if (extension == u".mp3") return MediaKind::Mp3;
    if (extension == u".mp4") return MediaKind::Mpeg4Video;
    if (extension == u".wav") return MediaKind::Wav;
    return std::nullopt;
}

}  // namespace tlmedia

#include "media/MediaKind.h"

namespace tlmedia {

std::optional<MediaKind> MediaKindOfFileName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0) return std::nullopt;
    const QString extension = fileName.mid(dot).toLower();
    if (extension == u".m4a") return MediaKind::Aac;
    if (extension == u".mp3") return MediaKind::Mp3;
    if (extension == u".mp4") return MediaKind::Mpeg4Video;
    if (extension == u".wav") return MediaKind::Wav;
    return std::nullopt;
}

quint32 FileTypeCodeOf(MediaKind kind) {
    switch (kind) {
        case MediaKind::Aac:
            return 0x4D344120;
        case MediaKind::Mp3:
            return 0x4D503320;
        case MediaKind::Mpeg4Video:
            return 0x4D503420;
        case MediaKind::Wav:
            return 0x57415620;
    }
    return 0;
}

QString FileTypeTextOf(MediaKind kind) {
    switch (kind) {
        case MediaKind::Aac:
            return QStringLiteral("AAC audio file");
        case MediaKind::Mp3:
            return QStringLiteral("MPEG audio file");
        case MediaKind::Mpeg4Video:
            return QStringLiteral("MPEG-4 video file");
        case MediaKind::Wav:
            return QStringLiteral("WAV audio file");
    }
    return {};
}

quint32 MediaKindCodeOf(MediaKind kind) {
    switch (kind) {
        case MediaKind::Aac:
        case MediaKind::Mpeg4Video:
            return 2;
        case MediaKind::Mp3:
            return 1;
        case MediaKind::Wav:
            return 4;
    }
    return 0;
}

}  // namespace tlmedia

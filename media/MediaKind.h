#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tlmedia {

// The kinds of music file a track can be made from. The values are the
// positions of the extensions in the sorted table ".m4a", ".mp3", ".mp4", ".wav".
enum class MediaKind { Aac = 0, Mp3 = 1, Mpeg4Video = 2, Wav = 3 };

// The kind of a file by its extension, without regard to letter case;
// nothing for any other extension.
std::optional<MediaKind> MediaKindOfFileName(const QString& fileName);

// The track's file type code: "M4A ", "MP3 ", "MP4 ", "WAV " as a big-endian word.
quint32 FileTypeCodeOf(MediaKind kind);

// The English file type text ("AAC audio file" ...); the caller translates it.
QString FileTypeTextOf(MediaKind kind);

// The track's media kind word: 1 audio (MP3), 2 AAC and MPEG-4, 4 WAV.
quint32 MediaKindCodeOf(MediaKind kind);

}  // namespace tlmedia

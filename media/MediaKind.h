#pragma once

#include <QString>

#include <optional>

namespace tlmedia {

// The kinds of music file a track can be made from. The values are the
// positions of the extensions in the sorted table ".m4a", ".mp3", ".mp4", ".wav".
enum class MediaKind { Aac = 0, Mp3 = 1, Mpeg4Video = 2, Wav = 3 };

// The kind of a file by its extension, without regard to letter case;
// nothing for any other extension.
std::optional<MediaKind> MediaKindOfFileName(const QString& fileName);

}  // namespace tlmedia

#pragma once

#include "media/MediaFacts.h"
#include "media/Mp4InfoType.h"

#include <QString>

namespace tlmedia {

// The facts of an AAC or MPEG-4 file from MediaInfo's texts. Numbers count only
// when their text is a whole decimal number; the title falls back to the file
// name without its extension.
MediaFacts Mp4FactsFrom(const TMp4INFO& info, const QString& fileName, MediaKind kind);

MediaFacts ReadMp4Facts(const QString& path, MediaKind kind);

}  // namespace tlmedia

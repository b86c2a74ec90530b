#pragma once

#include "media/Id3Tags.h"
#include "media/MediaFacts.h"
#include "media/Mp3Frames.h"

#include <QString>

namespace tlmedia {

// The facts of an MP3 file from its frames and tags. The title comes from the
// version 1 tag, else the version 2 title, else the file name without its
// extension, each cut to the 30 characters of a version 1 title; the other
// texts and all numbers only when MPEG audio frames were found.
MediaFacts Mp3FactsFrom(const Mp3FrameFacts& frames, const Id3Tags& tags, const QString& fileName);

MediaFacts ReadMp3Facts(const QString& path);

}  // namespace tlmedia

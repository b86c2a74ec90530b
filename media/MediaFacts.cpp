#include "media/MediaFacts.h"

#include "media/Mp3Facts.h"
#include "media/Mp4Facts.h"
#include "media/WavFacts.h"

namespace tlmedia {

namespace {

MediaFacts ReadFactsOfKind(const QString& path, MediaKind kind) {
    switch (kind) {
        case MediaKind::Mp3:
            return ReadMp3Facts(path);
        case MediaKind::Wav:
            return ReadWavFacts(path);
        case MediaKind::Aac:
        case MediaKind::Mpeg4Video:
            return ReadMp4Facts(path, kind);
    }
    return {};
}

}  // namespace

MediaFacts ReadMediaFacts(const QString& path, MediaKind kind) {
    MediaFacts facts = ReadFactsOfKind(path, kind);
    facts.kind = kind;
    return facts;
}

}  // namespace tlmedia

#include "media/Mp4Facts.h"

#include "media/DecimalNumber.h"
#include "media/StripExtension.h"

#include <QFileInfo>

namespace tlmedia {

MediaFacts Mp4FactsFrom(const TMp4INFO& info, const QString& fileName, MediaKind kind) {
    MediaFacts facts;
    facts.kind = kind;
    // A file MediaInfo opens may still hold no sound (a video alone, a bare
    // container): the device could not play it.
    facts.valid = info.opened && WholeDecimalNumberOrZero(info.AudioCount) > 0;
    facts.title = info.Title.isEmpty() ? StripExtension(fileName) : info.Title;
    facts.artist = info.Performer;
    facts.album = info.Album;
    facts.comment = info.Comment;
    facts.year = WholeDecimalNumberOrZero(info.EncodedDate);
    facts.durationMs = WholeDecimalNumberOrZero(info.PlayTime);
    facts.trackNumber = WholeDecimalNumberOrZero(info.TrackPosition);
    facts.bitRateKbps = DivideRoundHalfEven(WholeDecimalNumberOrZero(info.BitRate), 1000);
    facts.sampleRateFixed = WholeDecimalNumberOrZero(info.SamplingRate) << 16;
    return facts;  // the plain sample rate field stays 0 for these kinds
}

MediaFacts ReadMp4Facts(const QString& path, MediaKind kind) {
    return Mp4FactsFrom(ReadMp4Info(path), QFileInfo(path).fileName(), kind);
}

}  // namespace tlmedia

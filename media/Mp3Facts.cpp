/*
 * Combines the frame facts from libmpg123 and the ID3 tags into one MP3 track record, cutting and
 * trimming the texts and converting the numbers on the way.
 */
#include "media/Mp3Facts.h"

#include "media/DecimalNumber.h"
#include "media/Id3v1Genres.h"
#include "media/Id3v1Text.h"
#include "media/StripExtension.h"

#include <QFileInfo>

namespace tlmedia {

namespace {

QString TitleOf(const Id3Tags& tags, const QString& fileName) {
    // The version 1 title was already cut when read; the version 2 title and the file name are cut
    // to 30 characters here.
    if (!tags.v1Title.isEmpty()) return tags.v1Title;
    const QString fromV2 = Id3v1TitleText(tags.v2Title);
    if (!fromV2.isEmpty()) return fromV2;
    return Id3v1TitleText(StripExtension(fileName));
}

}  // namespace

MediaFacts Mp3FactsFrom(const Mp3FrameFacts& frames, const Id3Tags& tags, const QString& fileName) {
    MediaFacts facts;
    facts.kind = MediaKind::Mp3;
    facts.title = TitleOf(tags, fileName);
    facts.valid = frames.framesFound;
    // Without frames, only the title and valid false are kept.
    if (!frames.framesFound) return facts;
    facts.vbr = frames.vbrHeader;
    // Seconds become rounded milliseconds: 183.25 s gives 183250.
    facts.durationMs = RoundHalfEven(frames.durationSeconds * 1000);
    facts.bitRateKbps = frames.bitRateKbps;
    facts.sampleRate = frames.sampleRate;
    // 44100 Hz gives 44100 << 16 = 2890137600, which fits in 32 bits.
    facts.sampleRateFixed = frames.sampleRate << 16;
    facts.trackNumber = tags.v1Track;
    // A year that is not all digits, such as "19xx", gives 0.
    facts.year = WholeDecimalNumberOrZero(tags.v1Year);
    facts.artist = WithoutOuterBlanks(tags.v1Artist);
    facts.album = WithoutOuterBlanks(tags.v1Album);
    facts.comment = WithoutOuterBlanks(tags.v1Comment);
    // -1 (no version 1 tag) or 255 gives "other".
    facts.genre = Id3v1GenreName(tags.v1GenreNumber);
    facts.composer = WithoutOuterBlanks(tags.v2Composer);
    return facts;
}

MediaFacts ReadMp3Facts(const QString& path) {
    return Mp3FactsFrom(ReadMp3Frames(path), ReadId3Tags(path), QFileInfo(path).fileName());
}

}  // namespace tlmedia

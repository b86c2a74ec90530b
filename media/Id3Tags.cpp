/*
 * Reads the version 1 fields and the TIT2 and TCOM frames of an MP3 file through TagLib, opened
 * from its path without audio properties. A tag the file lacks, or a file TagLib cannot open,
 * leaves the matching Id3Tags fields at their defaults.
 */
#include "media/Id3Tags.h"

#include "media/Id3v1Text.h"

#include <QFile>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

namespace tlmedia {

namespace {

QString FromTagLib(const TagLib::String& text) {
    return QString::fromStdWString(text.toWString());
}

QString V1Text(const TagLib::String& text) {
    return WithoutTrailingBlanks(FromTagLib(text));
}

// TagLib turns the year into a number by reading its leading digits only
// ("19xx" would be 19); the text itself lies at bytes 93-96 of the rendered
// 128-byte block ("TAG", then title, artist and album of 30 bytes each).
QString V1YearText(const TagLib::ID3v1::Tag& tag) {
    const TagLib::ByteVector year = tag.render().mid(93, 4);
    QString text = QString::fromLatin1(year.data(), static_cast<qsizetype>(year.size()));
    // A year shorter than four characters is padded with NULs, so the text ends at the first one:
    // "98\0\0" becomes "98".
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0) text.truncate(nul);
    return WithoutTrailingBlanks(text);
}

void ReadV1(TagLib::MPEG::File& file, Id3Tags& tags) {
    const TagLib::ID3v1::Tag* tag = file.hasID3v1Tag() ? file.ID3v1Tag() : nullptr;
    if (!tag) return;
    tags.hasV1 = true;
    tags.v1Title = V1Text(tag->title());
    tags.v1Artist = V1Text(tag->artist());
    tags.v1Album = V1Text(tag->album());
    tags.v1Year = V1YearText(*tag);
    tags.v1Comment = V1Text(tag->comment());
    tags.v1Track = tag->track();
    tags.v1GenreNumber = static_cast<int>(tag->genreNumber());
}

QString FirstFrameText(const TagLib::ID3v2::Tag& tag, const char* frameId) {
    const TagLib::ID3v2::FrameList& frames = tag.frameListMap()[frameId];
    // Only the first frame with the id counts; an absent frame gives an empty text.
    return frames.isEmpty() ? QString() : FromTagLib(frames.front()->toString());
}

void ReadV2(TagLib::MPEG::File& file, Id3Tags& tags) {
    const TagLib::ID3v2::Tag* tag = file.hasID3v2Tag() ? file.ID3v2Tag() : nullptr;
    if (!tag) return;
    tags.v2Title = FirstFrameText(*tag, "TIT2");
    tags.v2Composer = FirstFrameText(*tag, "TCOM");
}

}  // namespace

Id3Tags ReadId3Tags(const QString& path) {
    Id3Tags tags;
    // TagLib's char path constructor takes the name in the local file-system encoding.
    const QByteArray name = QFile::encodeName(path);
    TagLib::MPEG::File file(name.constData(), false);
    // An unopened file returns the defaults: hasV1 false and genre number -1.
    if (!file.isOpen()) return tags;
    ReadV1(file, tags);
    ReadV2(file, tags);
    return tags;
}

}  // namespace tlmedia

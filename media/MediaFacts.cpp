#include "media/MediaFacts.h"

#include "media/Mp3Facts.h"
#include "media/Mp4Facts.h"
#include "media/StripExtension.h"
#include "media/WavFacts.h"
#include "platform/BoundedChild.h"

#include <QDataStream>
#include <QFileInfo>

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

// The record crosses from the child process as bytes.
QByteArray Packed(const MediaFacts& facts) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << facts.valid << facts.title << facts.artist << facts.album << facts.genre << facts.comment
        << facts.composer << facts.durationMs << facts.trackNumber << facts.year
        << facts.bitRateKbps << facts.sampleRateFixed << facts.sampleRate << facts.vbr;
    return bytes;
}

std::optional<MediaFacts> Unpacked(const QByteArray& bytes) {
    MediaFacts facts;
    QDataStream in(bytes);
    in >> facts.valid >> facts.title >> facts.artist >> facts.album >> facts.genre >>
        facts.comment >> facts.composer >> facts.durationMs >> facts.trackNumber >> facts.year >>
        facts.bitRateKbps >> facts.sampleRateFixed >> facts.sampleRate >> facts.vbr;
    if (in.status() != QDataStream::Ok) return std::nullopt;
    return facts;
}

MediaFacts Overran(const QString& path) {
    MediaFacts facts;
    facts.title = StripExtension(QFileInfo(path).fileName());
    facts.overran = true;
    return facts;
}

}  // namespace

MediaFacts ReadMediaFacts(const QString& path, MediaKind kind, const MediaReading& reading) {
    const MediaFactsReader reader = reading.reader ? reading.reader : ReadFactsOfKind;
    const std::optional<QByteArray> answer =
        platform::RunInBoundedChild([&] { return Packed(reader(path, kind)); }, reading.limit);
    std::optional<MediaFacts> facts = answer ? Unpacked(*answer) : std::nullopt;
    if (!facts) facts = Overran(path);
    facts->kind = kind;
    return *facts;
}

}  // namespace tlmedia

/*
 * Reads a music file's facts in a child process through platform::BoundedWorker. The path and kind
 * go over as QDataStream bytes, the worker runs a reader and packs the record, and the caller
 * unpacks it. No answer or a garbled one gives an overran record. The kinds' own readers share one
 * long-lived worker, while a caller-supplied reader gets a worker of its own for that call.
 */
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
    // Reached only for a value outside the enumerators, which gives an empty, invalid record.
    return {};
}

// The record crosses from the child process as bytes.
QByteArray Packed(const MediaFacts& facts) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The order must match Unpacked field for field. Kind and overran are not sent: kind is set by
    // the caller, and overran stays false for any answer.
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
    // A short or malformed answer leaves the stream's status other than Ok.
    if (in.status() != QDataStream::Ok) return std::nullopt;
    return facts;
}

MediaFacts Overran(const QString& path) {
    MediaFacts facts;
    facts.title = StripExtension(QFileInfo(path).fileName());
    facts.overran = true;
    return facts;
}

QByteArray PackedRequest(const QString& path, MediaKind kind) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The kind travels as an int and is cast back in AnswerRequest.
    out << path << int(kind);
    return bytes;
}

QByteArray AnswerRequest(const QByteArray& request, const MediaFactsReader& reader) {
    QDataStream in(request);
    QString path;
    int kind = 0;
    in >> path >> kind;
    return Packed(reader(path, MediaKind(kind)));
}

// The kinds' own readers serve every batch of the process from one child.
platform::BoundedWorker& KindReaders() {
    // Created on first use and kept, so later files reuse the same child.
    static platform::BoundedWorker worker(
        [](const QByteArray& request) { return AnswerRequest(request, ReadFactsOfKind); });
    return worker;
}

}  // namespace

MediaFacts ReadMediaFacts(const QString& path, MediaKind kind, const MediaReading& reading) {
    const QByteArray request = PackedRequest(path, kind);
    std::optional<QByteArray> answer;
    if (reading.reader) {
        platform::BoundedWorker once(
            [&](const QByteArray& asked) { return AnswerRequest(asked, reading.reader); });
        // The supplied reader runs in a worker made for this call alone, never in the shared one.
        answer = once.Ask(request, reading.limit);
    } else {
        answer = KindReaders().Ask(request, reading.limit);
    }
    std::optional<MediaFacts> facts = answer ? Unpacked(*answer) : std::nullopt;
    // Ask gives nothing when the limit passed or the child crashed.
    if (!facts) facts = Overran(path);
    // Set here for every outcome because the packed bytes do not carry it.
    facts->kind = kind;
    return *facts;
}

}  // namespace tlmedia

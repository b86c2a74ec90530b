#include "media/WavFacts.h"

#include "media/DecimalNumber.h"
#include "media/StripExtension.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <taglib/wavfile.h>

#include <algorithm>

namespace tlmedia {

namespace {

// TagLib's RIFF reader checks neither the "RIFF" mark nor the form type.
bool HasRiffWaveMark(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray start = file.read(12);  // "RIFF", size (4 bytes), form type
    return start.size() == 12 && start.startsWith("RIFF") && start.mid(8, 4) == "WAVE";
}

// A PCM file's layout as its chunks give it, walked by hand: TagLib refuses a
// file whose "data" chunk claims more bytes than the file holds, yet the
// audio up to the cut is there and plays.
struct PcmLayout {
    quint16 format = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 bitsPerSample = 0;
    qint64 dataBytesPresent = -1;  // -1: no "data" chunk
};

PcmLayout ReadPcmLayout(const QString& path) {
    PcmLayout layout;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(12)) return layout;
    for (;;) {
        const QByteArray header = file.read(8);  // id, size
        if (header.size() < 8) return layout;
        const qint64 declared = qFromLittleEndian<quint32>(header.constData() + 4);
        const qint64 start = file.pos();
        if (header.startsWith("fmt ")) {
            const QByteArray fmt = file.read(16);
            if (fmt.size() < 16) return layout;
            layout.format = qFromLittleEndian<quint16>(fmt.constData());
            layout.channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
            layout.sampleRate = qFromLittleEndian<quint32>(fmt.constData() + 4);
            layout.bitsPerSample = qFromLittleEndian<quint16>(fmt.constData() + 14);
        } else if (header.startsWith("data")) {
            layout.dataBytesPresent = std::min(declared, file.size() - start);
            return layout;
        }
        // Chunks are padded to an even length.
        if (!file.seek(start + declared + (declared & 1))) return layout;
    }
}

// Plain PCM, one or two channels, with its data chunk: the length is that of
// the whole frames present.
WavHeader HeaderFromLayout(const PcmLayout& layout) {
    WavHeader header;
    const qint64 frameBytes = qint64(layout.channels) * ((layout.bitsPerSample + 7) / 8);
    if (layout.format != 1 || layout.channels < 1 || layout.channels > 2 ||
        layout.sampleRate == 0 || frameBytes == 0 || layout.dataBytesPresent < 0)
        return header;
    header.valid = true;
    header.channels = layout.channels;
    header.sampleRate = layout.sampleRate;
    header.bitsPerSample = layout.bitsPerSample;
    header.durationSeconds = double(layout.dataBytesPresent / frameBytes) / layout.sampleRate;
    return header;
}

}  // namespace

WavHeader ReadWavHeader(const QString& path) {
    WavHeader header;
    if (!HasRiffWaveMark(path)) return header;
    const WavHeader pcm = HeaderFromLayout(ReadPcmLayout(path));
    if (pcm.valid) return pcm;
    const QByteArray name = QFile::encodeName(path);
    TagLib::RIFF::WAV::File file(name.constData(), true, TagLib::AudioProperties::Accurate);
    const TagLib::RIFF::WAV::Properties* properties =
        file.isValid() ? file.audioProperties() : nullptr;
    // Without a "fmt " chunk TagLib reports no channels.
    if (!properties || properties->channels() < 1 || properties->channels() > 2) return header;
    header.valid = true;
    header.channels = static_cast<quint32>(properties->channels());
    header.sampleRate = static_cast<quint32>(std::max(properties->sampleRate(), 0));
    header.bitsPerSample = static_cast<quint32>(std::max(properties->bitsPerSample(), 0));
    if (header.sampleRate > 0 && properties->sampleFrames() > 0)
        header.durationSeconds = double(properties->sampleFrames()) / header.sampleRate;
    else
        header.durationSeconds = properties->lengthInMilliseconds() / 1000.0;
    return header;
}

MediaFacts WavFactsFrom(const WavHeader& header, const QString& fileName) {
    MediaFacts facts;
    facts.kind = MediaKind::Wav;
    facts.title = StripExtension(fileName);
    facts.valid = header.valid;
    if (!header.valid) return facts;
    facts.sampleRate = header.sampleRate;
    facts.sampleRateFixed = header.sampleRate << 16;
    facts.bitRateKbps =
        static_cast<quint32>(quint64(header.sampleRate) * header.bitsPerSample / 1000);
    facts.durationMs = RoundHalfEven(header.durationSeconds * 1000);
    return facts;
}

MediaFacts ReadWavFacts(const QString& path) {
    return WavFactsFrom(ReadWavHeader(path), QFileInfo(path).fileName());
}

}  // namespace tlmedia

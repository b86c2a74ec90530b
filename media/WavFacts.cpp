#include "media/WavFacts.h"

#include "media/DecimalNumber.h"
#include "media/StripExtension.h"

#include <QFile>
#include <QFileInfo>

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

}  // namespace

WavHeader ReadWavHeader(const QString& path) {
    WavHeader header;
    if (!HasRiffWaveMark(path)) return header;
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

#pragma once

#include "media/MediaFacts.h"

#include <QString>
#include <QtGlobal>

namespace tlmedia {

// The facts of a WAV file's RIFF header, read with TagLib's RIFF reader.
struct WavHeader {
    bool valid = false;  // "RIFF", form "WAVE", a "fmt " chunk, one or two channels
    quint32 sampleRate = 0;
    quint32 bitsPerSample = 0;
    quint32 channels = 0;
    double durationSeconds = 0;
};

WavHeader ReadWavHeader(const QString& path);

// Title from the file name; header facts only when the header is valid. The
// bit rate leaves the channel count out, as the track record has always had it.
MediaFacts WavFactsFrom(const WavHeader& header, const QString& fileName);

MediaFacts ReadWavFacts(const QString& path);

}  // namespace tlmedia

/*
 * Builds a 16-bit PCM WAV in memory: a 440 Hz sine at half scale, written as one little-endian
 * sample per channel per frame, behind a 44-byte RIFF header. For 44100 Hz, 2 channels and 1 s
 * this gives 176400 sample bytes, block align 4, byte rate 176400 and RIFF size 176436.
 */
#include "tests/support/PcmWav.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <cmath>
#include <numbers>

namespace dbtest {
namespace {

QByteArray Le32(quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

QByteArray Le16(quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 2);
}

}  // namespace

QByteArray PcmWav(quint32 sampleRate, quint16 channels, double seconds) {
    const quint32 frames = quint32(sampleRate * seconds);
    QByteArray samples;
    QRandomGenerator noise(7);
    for (quint32 frame = 0; frame < frames; ++frame) {
        double value = 0.5 * std::sin(2 * std::numbers::pi * 440 * frame / sampleRate);
        // Noise is added only on frames strictly between frames/3 and frames/2. The fixed seed 7
        // keeps the output repeatable, and the peak stays under 0.7 of full scale, so the 16-bit
        // cast stays in range.
        if (frame > frames / 3 && frame < frames / 2) value += 0.4 * (noise.generateDouble() - 0.5);
        for (int c = 0; c < channels; ++c)
            samples += Le16(quint16(qint16(value * 32767)));
    }
    const quint16 blockAlign = quint16(channels * 2);
    // RIFF header, a 16-byte "fmt " chunk (PCM, 16 bits) and the "data" chunk.
    return "RIFF" + Le32(quint32(36 + samples.size())) + "WAVEfmt " + Le32(16) + Le16(1) +
           Le16(channels) + Le32(sampleRate) + Le32(sampleRate * blockAlign) + Le16(blockAlign) +
           Le16(16) + "data" + Le32(quint32(samples.size())) + samples;
}

}  // namespace dbtest

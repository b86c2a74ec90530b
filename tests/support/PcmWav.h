#pragma once
#include <QByteArray>
#include <QtGlobal>

namespace dbtest {

// A 16-bit PCM WAV file: a 440 Hz tone with a burst of noise in its middle
// third (so variable-rate encoders vary). The same seconds give the same bytes.
QByteArray PcmWav(quint32 sampleRate, quint16 channels, double seconds);

}  // namespace dbtest

#pragma once

#include <QString>
#include <QtGlobal>

namespace tlmedia {

// The MPEG audio frame facts of a file, read with libmpg123.
struct Mp3FrameFacts {
    bool framesFound = false;  // at least one MPEG audio frame
    bool vbrHeader = false;    // a Xing or VBRI header announcing a variable (or average) bit rate;
                               // the "Info" header of a constant-bit-rate file does not count
    double durationSeconds = 0;  // exact: from a scan, without encoder delay and padding when known
    quint32 bitRateKbps = 0;     // the frames' bit rate, or their average when it varies
    quint32 sampleRate = 0;      // Hz
};

Mp3FrameFacts ReadMp3Frames(const QString& path);

}  // namespace tlmedia

#pragma once
#include <QByteArray>

namespace dbtest {

// Twenty silent MPEG-1 layer III frames (128 kb/s, 44.1 kHz, 417 bytes each):
// enough for TagLib to take the bytes for an MP3 file to tag.
QByteArray SilentMp3();

}  // namespace dbtest

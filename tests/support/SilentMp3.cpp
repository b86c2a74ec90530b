#include "tests/support/SilentMp3.h"

namespace dbtest {

QByteArray SilentMp3() {
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);  // frame sync, MPEG-1, layer III, no CRC
    frame[1] = char(0xFB);
    frame[2] = char(0x90);  // 128 kb/s, 44.1 kHz, no padding
    frame[3] = char(0x64);  // joint stereo
    return frame.repeated(20);
}

}  // namespace dbtest

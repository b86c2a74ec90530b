#include "media/Mp3Frames.h"

#include "media/DecimalNumber.h"

#include <QFile>

#include <mpg123.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace tlmedia {

namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Mpg123Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

Mpg123Handle OpenQuietly(const QString& path) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    Mpg123Handle handle(mpg123_new(nullptr, nullptr));
    if (!handle) return {};
    // A library writing warnings about damaged files to stderr helps nobody here.
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    if (mpg123_open(handle.get(), QFile::encodeName(path).constData()) != MPG123_OK) return {};
    return handle;
}

// What one walk over every frame header learns: libmpg123 skips the Xing/Info
// frame itself, so these are the audio frames only.
struct FrameWalk {
    quint64 frames = 0;
    quint64 bytes = 0;
    quint64 samples = 0;
    int lowestBitRate = 0;
    int highestBitRate = 0;
    int headerMode = MPG123_CBR;  // mpg123_vbr, carried as int by mpg123_frameinfo
    long sampleRate = 0;
};

FrameWalk WalkFrames(mpg123_handle* handle) {
    FrameWalk walk;
    for (;;) {
        const int result = mpg123_framebyframe_next(handle);
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
        unsigned long header = 0;
        unsigned char* body = nullptr;
        size_t bodyBytes = 0;
        mpg123_frameinfo info{};
        if (mpg123_framedata(handle, &header, &body, &bodyBytes) != MPG123_OK ||
            mpg123_info(handle, &info) != MPG123_OK)
            break;
        if (walk.frames == 0) {
            walk.headerMode = info.vbr;
            walk.sampleRate = info.rate;
            walk.lowestBitRate = walk.highestBitRate = info.bitrate;
        }
        walk.lowestBitRate = std::min(walk.lowestBitRate, info.bitrate);
        walk.highestBitRate = std::max(walk.highestBitRate, info.bitrate);
        ++walk.frames;
        walk.bytes += bodyBytes + 4;  // 4: the frame header
        walk.samples += static_cast<quint64>(std::max(mpg123_spf(handle), 0));
    }
    return walk;
}

}  // namespace

Mp3FrameFacts ReadMp3Frames(const QString& path) {
    Mp3FrameFacts facts;
    const Mpg123Handle handle = OpenQuietly(path);
    if (!handle) return facts;
    const FrameWalk walk = WalkFrames(handle.get());
    if (walk.frames == 0 || walk.sampleRate <= 0) return facts;

    facts.framesFound = true;
    facts.vbrHeader = walk.headerMode != MPG123_CBR;
    facts.sampleRate = static_cast<quint32>(walk.sampleRate);
    // The scan gives the exact length, gapless when the encoder recorded its
    // delay and padding; the frame count is the fallback.
    off_t samples = -1;
    if (mpg123_scan(handle.get()) == MPG123_OK) samples = mpg123_length(handle.get());
    facts.durationSeconds =
        samples > 0 ? double(samples) / walk.sampleRate : double(walk.samples) / walk.sampleRate;
    if (walk.lowestBitRate == walk.highestBitRate) {
        facts.bitRateKbps = static_cast<quint32>(std::max(walk.lowestBitRate, 0));
    } else {
        // Average over the audio frames: bits per millisecond are kilobits per second.
        const quint64 milliBits = walk.bytes * 8 * quint64(walk.sampleRate);
        facts.bitRateKbps = DivideRoundHalfEven(milliBits, walk.samples * 1000);
    }
    return facts;
}

}  // namespace tlmedia

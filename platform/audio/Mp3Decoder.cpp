#include "platform/audio/Mp3Decoder.h"

#include <QFile>

#include <mpg123.h>

#include <mutex>

namespace platform {

namespace {

// Reads that return nothing and do not end the stream are tolerated this many
// times in a row; damage that keeps the library going round ends the song.
constexpr int maxReadsWithoutProgress = 64;

mpg123_handle* NewQuietHandle() {
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (!handle) return nullptr;
    // Warnings about damaged frames on stderr help nobody; the decoder goes on.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    // Every rate and channel count, always as float: one output format to convert.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    return handle;
}

void Delete(mpg123_handle* handle) {
    mpg123_close(handle);
    mpg123_delete(handle);
}

}  // namespace

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(const QString& path, int& errorCode) {
    mpg123_handle* handle = NewQuietHandle();
    if (!handle) {
        errorCode = MPG123_OUT_OF_MEM;
        return nullptr;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_open(handle, QFile::encodeName(path).constData()) != MPG123_OK ||
        mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        channels <= 0) {
        errorCode = mpg123_errcode(handle);
        if (errorCode == MPG123_OK) errorCode = MPG123_ERR;
        Delete(handle);
        return nullptr;
    }
    // The format is fixed from here on; a later change of it ends the song.
    mpg123_format_none(handle);
    mpg123_format(handle, rate, channels, MPG123_ENC_FLOAT_32);
    std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder(handle));
    decoder->sampleRate_ = int(rate);
    decoder->channels_ = channels;
    decoder->refreshLength();
    return decoder;
}

Mp3Decoder::Mp3Decoder(mpg123_handle* handle) : handle_(handle) {}

Mp3Decoder::~Mp3Decoder() {
    Delete(handle_);
}

void Mp3Decoder::refreshLength() {
    const off_t samples = mpg123_length(handle_);
    lengthFrames_ = samples > 0 ? int64_t(samples) : 0;
}

void Mp3Decoder::scanForExactLength() {
    // The library seeks back to the current position after its walk.
    if (mpg123_scan(handle_) == MPG123_OK) refreshLength();
}

int Mp3Decoder::read(float* out, int frames) {
    const size_t frameBytes = sizeof(float) * size_t(channels_);
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    size_t filled = 0;
    const size_t wanted = size_t(frames) * frameBytes;
    int idleReads = 0;
    while (!ended_ && filled < wanted && idleReads < maxReadsWithoutProgress) {
        size_t done = 0;
        const int result = mpg123_read(handle_, bytes + filled, wanted - filled, &done);
        filled += done;
        idleReads = done == 0 ? idleReads + 1 : 0;
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle_, &rate, &channels, &encoding);
            if (rate != sampleRate_ || channels != channels_) ended_ = true;
        } else if (result != MPG123_OK) {
            ended_ = true;  // MPG123_DONE, or damage the library cannot pass
        }
    }
    if (idleReads >= maxReadsWithoutProgress) ended_ = true;
    return int(filled / frameBytes);
}

bool Mp3Decoder::seek(int64_t frame) {
    const off_t reached = mpg123_seek(handle_, off_t(frame), SEEK_SET);
    if (reached < 0) return false;
    ended_ = false;
    return true;
}

}  // namespace platform

/*
 * Plays files through libsndfile. open() rejects any file whose header gives no rate, channels or
 * frames, and returns the library's error code instead. read() and seek() pass straight through to
 * the library, in float frames.
 */
#include "platform/audio/WavDecoder.h"

#include <QFile>

#include <sndfile.h>

namespace platform {

std::unique_ptr<WavDecoder> WavDecoder::open(const QString& path, int& errorCode) {
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) {
        // With nullptr, sf_error returns the error left by the failed sf_open.
        errorCode = sf_error(nullptr);
        return nullptr;
    }
    // A file without frames counts as malformed, so that nothing empty is handed to the player.
    if (info.samplerate <= 0 || info.channels <= 0 || info.frames <= 0) {
        errorCode = SF_ERR_MALFORMED_FILE;
        sf_close(file);
        return nullptr;
    }
    return std::unique_ptr<WavDecoder>(
        new WavDecoder(file, info.samplerate, info.channels, int64_t(info.frames)));
}

WavDecoder::WavDecoder(SNDFILE* file, int sampleRate, int channels, int64_t frames)
    : file_(file), sampleRate_(sampleRate), channels_(channels), lengthFrames_(frames) {}

WavDecoder::~WavDecoder() {
    sf_close(file_);
}

int WavDecoder::read(float* out, int frames) {
    const sf_count_t got = sf_readf_float(file_, out, frames);
    // Errors and the end both become 0, which the renderer takes as the song's end.
    return got > 0 ? int(got) : 0;
}

bool WavDecoder::seek(int64_t frame) {
    return sf_seek(file_, sf_count_t(frame), SEEK_SET) >= 0;
}

}  // namespace platform

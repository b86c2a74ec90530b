#pragma once
#include <QString>

#include <cstdint>
#include <memory>

namespace platform {

// One opened music file, read as 32-bit float frames (channels interleaved).
// A decoder is used by one thread at a time: it is opened on the caller's
// thread and then handed to the audio thread, which alone reads from it.
class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;

    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    // Frames from the start to the end; may be an estimate until
    // scanForExactLength() has run (MP3 files without a length header).
    virtual int64_t lengthFrames() const = 0;
    // Walks the whole file once so that lengthFrames() is exact. Leaves the
    // read position where it was.
    virtual void scanForExactLength() = 0;
    // Reads up to `frames` frames into `out`; returns the frames read. 0 means
    // the end of what can be played (also after damage that cannot be passed).
    virtual int read(float* out, int frames) = 0;
    // Moves to an exact frame; false when the file cannot go there.
    virtual bool seek(int64_t frame) = 0;
};

// The outcome of opening a file: a decoder, or the library's error code.
struct OpenedDecoder {
    std::unique_ptr<AudioDecoder> decoder;
    int errorCode = 0;
};

// Opens `path` for playing: WAV files (by their ".wav" ending, any letter
// case) through libsndfile, every other file as MPEG audio through libmpg123.
// Reads only the first frames, so it stays quick on large files.
OpenedDecoder OpenAudioDecoder(const QString& path);

}  // namespace platform

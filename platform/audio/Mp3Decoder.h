#pragma once
#include "platform/audio/AudioDecoder.h"

struct mpg123_handle_struct;

namespace platform {

// MPEG audio through libmpg123: gapless (the encoder's delay and padding are
// cut by the LAME/Info header), sample-accurate seeking, and resynchronising
// over damage within the library's limit.
class Mp3Decoder final : public AudioDecoder {
public:
    // nullptr with `errorCode` set when the file holds no playable frame.
    static std::unique_ptr<Mp3Decoder> open(const QString& path, int& errorCode);
    ~Mp3Decoder() override;

    int sampleRate() const override { return sampleRate_; }
    int channels() const override { return channels_; }
    int64_t lengthFrames() const override { return lengthFrames_; }
    void scanForExactLength() override;
    int read(float* out, int frames) override;
    bool seek(int64_t frame) override;

private:
    explicit Mp3Decoder(mpg123_handle_struct* handle);
    void refreshLength();

    mpg123_handle_struct* handle_;
    int sampleRate_ = 0;
    int channels_ = 0;
    int64_t lengthFrames_ = 0;
    bool ended_ = false;
};

}  // namespace platform

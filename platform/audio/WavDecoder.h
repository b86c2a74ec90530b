#pragma once
#include "platform/audio/AudioDecoder.h"

struct sf_private_tag;

namespace platform {

// WAV (and the other formats libsndfile knows by content) through
// libsndfile; its header gives the exact length at once.
class WavDecoder final : public AudioDecoder {
public:
    // nullptr with `errorCode` set when libsndfile cannot read the file.
    static std::unique_ptr<WavDecoder> open(const QString& path, int& errorCode);
    ~WavDecoder() override;

    int sampleRate() const override { return sampleRate_; }
    int channels() const override { return channels_; }
    int64_t lengthFrames() const override { return lengthFrames_; }
    void scanForExactLength() override {}
    int read(float* out, int frames) override;
    bool seek(int64_t frame) override;

private:
    WavDecoder(sf_private_tag* file, int sampleRate, int channels, int64_t frames);

    sf_private_tag* file_;
    int sampleRate_;
    int channels_;
    int64_t lengthFrames_;
};

}  // namespace platform

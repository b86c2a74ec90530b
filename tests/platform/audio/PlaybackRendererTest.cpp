/*
 * Tests PlaybackRenderer directly, with a decoder that yields a fixed number of constant samples,
 * so no device or file is needed. Each render call stands for one audio-thread turn of 1024
 * frames. setRunning and seek return command numbers, and onEnded receives the number of the
 * command in force. The tests check when the end is reported, how seeks show and overtake the end,
 * gain clamping, silence when halted or empty, and when a replaced decoder is freed.
 */
#include "platform/audio/PlaybackRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A song of `frames` stereo frames at 44100 Hz whose every sample is 0.5.
class ConstantDecoder final : public platform::AudioDecoder {
public:
    // destroyed may be null. When it is given, the destructor sets it, so a test can see when the
    // renderer frees the decoder.
    ConstantDecoder(int64_t frames, bool* destroyed) : frames_(frames), destroyed_(destroyed) {}
    ~ConstantDecoder() override {
        if (destroyed_) *destroyed_ = true;
    }
    int sampleRate() const override { return 44100; }
    int channels() const override { return 2; }
    int64_t lengthFrames() const override { return frames_; }
    void scanForExactLength() override {}
    int read(float* out, int frames) override {
        // Reads stop at frames_. With 3000 frames, turns of 1024 give 1024, 1024, 952, then 0.
        const int got = int(std::min<int64_t>(frames, frames_ - position_));
        std::fill(out, out + got * 2, 0.5f);
        position_ += got;
        return got;
    }
    // Seeking to frames_ itself succeeds and leaves nothing to read. Only a frame beyond it fails.
    bool seek(int64_t frame) override {
        if (frame > frames_) return false;
        position_ = frame;
        return true;
    }

private:
    int64_t frames_;
    int64_t position_ = 0;
    bool* destroyed_;
};

struct RendererFixture {
    platform::PlaybackRenderer renderer;
    std::vector<uint64_t> ends;
    // One turn's buffer: 1024 interleaved stereo frames.
    std::vector<float> out = std::vector<float>(1024 * 2);

    explicit RendererFixture(int64_t frames, bool* destroyed = nullptr) {
        // Every end is stored with its command number, so a test can check which command it was
        // reported under.
        renderer.onEnded = [this](uint64_t number) { ends.push_back(number); };
        renderer.load(std::make_unique<ConstantDecoder>(frames, destroyed));
    }
    void turns(int count) {
        for (int i = 0; i < count; ++i)
            renderer.render(out.data(), 1024);
    }
};

TEST(PlaybackRenderer, ReportsTheEndOnceUnderTheCommandInForce) {
    RendererFixture f(3000);
    // No setRunning has been issued yet, so the renderer is halted and reports no end.
    f.turns(2);
    EXPECT_TRUE(f.ends.empty()) << "a halted song does not end";
    const uint64_t running = f.renderer.setRunning(true);
    // Ten turns cover the 3000 frames in three turns and more, yet exactly one end is recorded.
    f.turns(10);
    ASSERT_EQ(f.ends, std::vector<uint64_t>{running});
    EXPECT_EQ(f.renderer.report().positionFrames, 3000);
    // The GUI thread ignored that end (say, it paused meanwhile) and resumes:
    // the end is reported again under the new command.
    f.renderer.setRunning(false);
    // Halting and running again issues a new command number. The song is still at its end, so the
    // end is reported once more, under that number.
    const uint64_t resumed = f.renderer.setRunning(true);
    f.turns(3);
    EXPECT_EQ(f.ends, (std::vector<uint64_t>{running, resumed}));
}

TEST(PlaybackRenderer, ASeekShowsAtOnceAndOvertakesTheEnd) {
    RendererFixture f(44100);
    f.renderer.setRunning(true);
    f.turns(3);
    // Three turns of 1024 frames put the position at 3072.
    EXPECT_EQ(f.renderer.report().positionFrames, 3 * 1024);
    f.renderer.seek(44100 - 100);
    EXPECT_EQ(f.renderer.report().positionFrames, 44100 - 100) << "before the audio turn";
    // One turn reads the last 100 frames and reaches the end.
    f.turns(1);
    ASSERT_EQ(f.ends.size(), 1u);
    // The seek returns its own command number, and the report shows it at once.
    const uint64_t back = f.renderer.seek(0);
    EXPECT_EQ(f.renderer.report().commandNumber, back);
    f.turns(2);
    EXPECT_EQ(f.ends.size(), 1u) << "playing again from the start";
    // After the seek to 0, two turns play 2048 of the 44100 frames, so no new end is due.
    EXPECT_EQ(f.renderer.report().positionFrames, 2 * 1024);
}

TEST(PlaybackRenderer, GainScalesTheSamplesAndIsClamped) {
    // Gains above 1 act as 1, and gains below 0 act as 0, as the expected 0.5 for 7.0 and 0.0 for
    // -1.0 show. out[0] and out[2047] are the first and last samples of the turn.
    const struct {
        float gain;
        float sample;
    } cases[] = {{1.0f, 0.5f}, {0.5f, 0.25f}, {0.0f, 0.0f}, {7.0f, 0.5f}, {-1.0f, 0.0f}};
    for (const auto& c : cases) {
        RendererFixture f(44100);
        f.renderer.setGain(c.gain);
        f.renderer.setRunning(true);
        f.turns(1);
        EXPECT_FLOAT_EQ(f.out[0], c.sample) << c.gain;
        EXPECT_FLOAT_EQ(f.out[2047], c.sample) << c.gain;
    }
}

TEST(PlaybackRenderer, HaltedOrEmptyItPlaysSilence) {
    RendererFixture f(44100);
    // Before setRunning the turn is silent. Once running, the decoder's 0.5 comes through.
    f.turns(1);
    EXPECT_FLOAT_EQ(f.out[100], 0.0f);
    f.renderer.setRunning(true);
    f.turns(1);
    EXPECT_FLOAT_EQ(f.out[100], 0.5f);
    // Loading null empties the renderer: its turns are silent and the reported length is 0.
    f.renderer.load(nullptr);
    f.turns(1);
    EXPECT_FLOAT_EQ(f.out[100], 0.0f);
    EXPECT_EQ(f.renderer.report().lengthFrames, 0);
}

TEST(PlaybackRenderer, AReplacedSongIsReleasedAtTheNextTurn) {
    bool destroyed = false;
    RendererFixture f(44100, &destroyed);
    f.renderer.setRunning(true);
    f.turns(1);
    f.renderer.load(nullptr);
    EXPECT_FALSE(destroyed) << "the audio thread may still be reading it";
    // The next render turn frees the replaced decoder.
    f.turns(1);
    EXPECT_TRUE(destroyed);
}

}  // namespace

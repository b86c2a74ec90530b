#pragma once
#include "platform/audio/AudioDecoder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct _SDL_AudioStream;

namespace platform {

// The audio thread's half of the player: it decodes the loaded song, converts
// it to the output format, applies the volume and hands the samples to the
// device, all inside render(), which the audio library calls on its own thread.
//
// The GUI thread only leaves requests and reads reports, each under a mutex
// held for a few assignments; it never waits for decoding or for the device.
// Every request that changes what plays carries a new command number; the end
// of a song is reported with the number it was reached under, so the GUI
// thread can tell a current end from one overtaken by a later request.
class PlaybackRenderer {
public:
    static constexpr int outputRate = 44100;
    static constexpr int outputChannels = 2;

    struct Report {
        int64_t positionFrames = 0;  // in the song's own frames
        int64_t lengthFrames = 0;    // exact once the audio thread has scanned the song
        uint64_t commandNumber = 0;  // the latest request
    };

    // Called on the audio thread when a running song has been played to its
    // end, with the command number in force then. Set before rendering starts.
    std::function<void(uint64_t commandNumber)> onEnded;

    PlaybackRenderer();
    ~PlaybackRenderer();
    PlaybackRenderer(const PlaybackRenderer&) = delete;
    PlaybackRenderer& operator=(const PlaybackRenderer&) = delete;

    // --- GUI thread ---------------------------------------------------------
    // Replaces the song (nullptr: none); it starts halted at its first frame.
    // The previous decoder, and with it its file, is released by the audio
    // thread at its next turn.
    uint64_t load(std::shared_ptr<AudioDecoder> decoder);
    uint64_t setRunning(bool running);
    uint64_t seek(int64_t frame);
    void setGain(float gain);
    Report report() const;

    // --- audio thread -------------------------------------------------------
    // Fills `frames` stereo float frames at the output rate.
    void render(float* out, int frames);

private:
    struct Requests {
        bool trackChanged = false;
        std::shared_ptr<AudioDecoder> track;
        bool running = false;
        int64_t seekFrame = -1;  // -1: no seek waiting
        float gain = 1.0f;
        uint64_t commandNumber = 0;
    };
    void adopt(std::shared_ptr<AudioDecoder> track);
    void fillFromTrack(float* out, int frames, float gain);
    int64_t playedFrames() const;

    mutable std::mutex mutex_;
    Requests requests_;
    Report report_;

    // Owned by the audio thread alone.
    std::shared_ptr<AudioDecoder> track_;
    _SDL_AudioStream* stream_ = nullptr;
    std::vector<float> decodeBuffer_;
    int64_t framesDecoded_ = 0;  // position of the decoder, in the song's frames
    bool sourceEnded_ = false;
    uint64_t lastEndReported_ = UINT64_MAX;
};

}  // namespace platform

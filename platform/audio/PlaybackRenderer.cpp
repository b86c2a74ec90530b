/*
 * Feeds the audio device from a decoder, across two threads. GUI-thread calls (load, setRunning,
 * seek, setGain) only write into requests_ and read report_ under the mutex. Each render() takes a
 * snapshot of those requests, drops the lock, and then does its work: it adopts a new song,
 * applies a pending seek, and decodes and converts through an SDL audio stream into 44100 Hz
 * stereo. It then writes the position and length back into report_. The end of a song is passed to
 * onEnded with the command number in force at that turn.
 */
#include "platform/audio/PlaybackRenderer.h"

#include <SDL2/SDL_audio.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Frames decoded per step: about a tenth of a second, so one render call
// decodes once or twice.
constexpr int decodeChunkFrames = 4096;
// 2 channels × 4 bytes = 8 bytes per output frame.
constexpr int outputFrameBytes = PlaybackRenderer::outputChannels * int(sizeof(float));

}  // namespace

PlaybackRenderer::PlaybackRenderer() = default;

PlaybackRenderer::~PlaybackRenderer() {
    if (stream_) SDL_FreeAudioStream(stream_);
}

// Resets seekFrame to -1 so that a seek queued for the old song is not applied to the new one.
uint64_t PlaybackRenderer::load(std::shared_ptr<AudioDecoder> decoder) {
    std::lock_guard lock(mutex_);
    // Read here, before the audio thread owns the decoder; its scan may refine it.
    report_.lengthFrames = decoder ? decoder->lengthFrames() : 0;
    report_.positionFrames = 0;
    requests_.track = std::move(decoder);
    requests_.trackChanged = true;
    requests_.running = false;
    requests_.seekFrame = -1;
    report_.commandNumber = ++requests_.commandNumber;
    return report_.commandNumber;
}

uint64_t PlaybackRenderer::setRunning(bool running) {
    std::lock_guard lock(mutex_);
    requests_.running = running;
    report_.commandNumber = ++requests_.commandNumber;
    return report_.commandNumber;
}

uint64_t PlaybackRenderer::seek(int64_t frame) {
    std::lock_guard lock(mutex_);
    // Negative frames clamp to 0.
    requests_.seekFrame = std::max<int64_t>(frame, 0);
    report_.positionFrames = requests_.seekFrame;  // shown at once, not after the audio turn
    report_.commandNumber = ++requests_.commandNumber;
    return report_.commandNumber;
}

void PlaybackRenderer::setGain(float gain) {
    std::lock_guard lock(mutex_);
    requests_.gain = std::clamp(gain, 0.0f, 1.0f);
}

PlaybackRenderer::Report PlaybackRenderer::report() const {
    std::lock_guard lock(mutex_);
    return report_;
}

void PlaybackRenderer::render(float* out, int frames) {
    // The snapshot lets decoding run without holding the lock, so GUI calls never wait on it.
    Requests taken;
    {
        std::lock_guard lock(mutex_);
        taken.trackChanged = requests_.trackChanged;
        if (taken.trackChanged) taken.track = std::move(requests_.track);
        requests_.trackChanged = false;
        taken.running = requests_.running;
        // The exchange consumes a seek exactly once.
        taken.seekFrame = std::exchange(requests_.seekFrame, -1);
        taken.gain = requests_.gain;
        taken.commandNumber = requests_.commandNumber;
    }
    if (taken.trackChanged) adopt(std::move(taken.track));
    if (taken.seekFrame >= 0 && track_ && stream_) {
        // When the seek fails, the position is reported as the song's end.
        if (!track_->seek(taken.seekFrame)) taken.seekFrame = track_->lengthFrames();
        // Drops converted samples from the old position, so they do not play after the jump.
        SDL_AudioStreamClear(stream_);
        framesDecoded_ = taken.seekFrame;
        sourceEnded_ = false;
    }

    bool endedNow = false;
    if (taken.running && track_) {
        fillFromTrack(out, frames, taken.gain);
        const bool drained = !stream_ || SDL_AudioStreamAvailable(stream_) == 0;
        // lastEndReported_ stops the same end from being reported on every later silent turn. Only
        // a newer command number can raise it again.
        if (sourceEnded_ && drained && lastEndReported_ != taken.commandNumber) {
            lastEndReported_ = taken.commandNumber;
            endedNow = true;
        }
    } else {
        std::memset(out, 0, size_t(frames) * outputFrameBytes);
    }

    {
        std::lock_guard lock(mutex_);
        // A request that came in meanwhile has already set what is to be shown.
        if (!requests_.trackChanged) {
            report_.lengthFrames = track_ ? track_->lengthFrames() : 0;
            // A pending seek keeps the position it set in seek().
            if (requests_.seekFrame < 0) report_.positionFrames = playedFrames();
        }
    }
    // Called outside the lock, so the handler may call report() or setRunning() without
    // deadlocking on the non-recursive mutex.
    if (endedNow && onEnded) onEnded(taken.commandNumber);
}

void PlaybackRenderer::adopt(std::shared_ptr<AudioDecoder> track) {
    if (stream_) SDL_FreeAudioStream(stream_);
    stream_ = nullptr;
    track_ = std::move(track);  // the previous song's file is closed here
    framesDecoded_ = 0;
    sourceEnded_ = false;
    if (!track_) return;
    // The scan runs here on the audio thread, so the GUI never waits for it. The length becomes
    // exact in this turn's report.
    track_->scanForExactLength();
    // SDL takes the channel count as a Uint8, hence the clamp.
    stream_ = SDL_NewAudioStream(AUDIO_F32SYS, Uint8(std::min(track_->channels(), 255)),
                                 track_->sampleRate(), AUDIO_F32SYS, outputChannels, outputRate);
    // A format the converter refuses plays as a song that ends at once.
    if (!stream_) sourceEnded_ = true;
}

void PlaybackRenderer::fillFromTrack(float* out, int frames, float gain) {
    const int wantedBytes = frames * outputFrameBytes;
    int gotBytes = 0;
    if (stream_) {
        const int channels = track_->channels();
        decodeBuffer_.resize(size_t(decodeChunkFrames) * size_t(channels));
        // Decodes 4096-frame chunks until the converter holds enough bytes. For example, 2048
        // frames need 16384 bytes.
        while (!sourceEnded_ && SDL_AudioStreamAvailable(stream_) < wantedBytes) {
            const int got = track_->read(decodeBuffer_.data(), decodeChunkFrames);
            if (got <= 0 || SDL_AudioStreamPut(stream_, decodeBuffer_.data(),
                                               got * channels * int(sizeof(float))) != 0) {
                sourceEnded_ = true;
                // The flush releases the converter's last buffered samples, so the song's tail
                // still plays.
                SDL_AudioStreamFlush(stream_);
                break;
            }
            framesDecoded_ += got;
        }
        // A negative result from SDL counts as nothing received.
        gotBytes = std::max(SDL_AudioStreamGet(stream_, out, wantedBytes), 0);
    }
    // Any shortfall, such as after the end, becomes silence.
    std::memset(reinterpret_cast<char*>(out) + gotBytes, 0, size_t(wantedBytes - gotBytes));
    const int samples = gotBytes / int(sizeof(float));
    if (gain < 1.0f)
        for (int i = 0; i < samples; ++i)
            out[i] *= gain;
}

// The decoder's position less what still waits in the converter.
int64_t PlaybackRenderer::playedFrames() const {
    if (!track_ || !stream_) return framesDecoded_;
    const int64_t waitingOutputFrames = SDL_AudioStreamAvailable(stream_) / outputFrameBytes;
    // This converts output frames back to song frames. For example, 4410 waiting output frames of
    // a 22050 Hz song come to 4410 × 22050 / 44100 = 2205.
    const int64_t waiting = waitingOutputFrames * track_->sampleRate() / outputRate;
    return std::max<int64_t>(framesDecoded_ - waiting, 0);
}

}  // namespace platform

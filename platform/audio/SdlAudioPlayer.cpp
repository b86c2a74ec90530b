#include "platform/audio/SdlAudioPlayer.h"

#include "platform/Dialogs.h"

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <algorithm>

namespace platform {

namespace {

// About 46 ms per turn of the audio thread: short enough for a prompt pause,
// long enough to keep the thread mostly asleep.
constexpr Uint16 outputBufferFrames = 2048;

void RenderInto(void* renderer, Uint8* stream, int bytes) {
    constexpr int frameBytes = PlaybackRenderer::outputChannels * int(sizeof(float));
    static_cast<PlaybackRenderer*>(renderer)->render(reinterpret_cast<float*>(stream),
                                                     bytes / frameBytes);
}

void ShowError(const QString& message, const QString& code) {
    dialogs().showMessage(message + QStringLiteral("\n(error code: ") + code + QLatin1Char(')'),
                          QStringLiteral("Error"), MessageIcon::Error);
}

bool StartAudioSubsystem() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Track Lark");
    SDL_SetMainReady();
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

}  // namespace

// A system without sound hardware often still has an audio library whose
// default device fails to open; either way there is no output, and the
// player is switched off without a word.
std::unique_ptr<AudioPlayer> CreateAudioPlayer(QObject* parent) {
    if (!StartAudioSubsystem()) return nullptr;
    auto player = std::make_unique<SdlAudioPlayer>(parent);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);  // the player holds its own start
    if (!player->IsReady()) return nullptr;
    return player;
}

SdlAudioPlayer::SdlAudioPlayer(QObject* parent)
    : AudioPlayer(parent), renderer_(std::make_unique<PlaybackRenderer>()) {
    renderer_->onEnded = [this](uint64_t commandNumber) {
        QMetaObject::invokeMethod(
            this, [this, commandNumber] { onEnded(commandNumber); }, Qt::QueuedConnection);
    };
    subsystemStarted_ = StartAudioSubsystem();
    if (!subsystemStarted_) return;
    SDL_AudioSpec wanted{};
    wanted.freq = PlaybackRenderer::outputRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = PlaybackRenderer::outputChannels;
    wanted.samples = outputBufferFrames;
    wanted.callback = RenderInto;
    wanted.userdata = renderer_.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) return;
    // The device runs from now on and plays silence while nothing plays, so
    // the GUI thread never has to pause it (which would wait for a turn).
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioPlayer::~SdlAudioPlayer() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioPlayer::SetVolume(int volume) {
    volume_ = std::clamp(volume, 0, MaxVolume);
    renderer_->setGain(float(volume_) / MaxVolume);
}

bool SdlAudioPlayer::OpenFile(const QString& path) {
    return OpenPreparedFile(path, IsReady() ? OpenAudioDecoder(path) : OpenedDecoder{});
}

bool SdlAudioPlayer::OpenPreparedFile(const QString& path, OpenedDecoder prepared) {
    CloseFile();
    if (!IsReady()) {
        ShowError(QStringLiteral("Can't play the file"), QString::fromUtf8(SDL_GetError()));
        return false;
    }
    if (!prepared.decoder) {
        ShowError(QStringLiteral("Can't play the file"), QString::number(prepared.errorCode));
        return false;
    }
    sampleRate_ = prepared.decoder->sampleRate();
    renderer_->load(std::move(prepared.decoder));
    loadedFile_ = path;
    mode_ = OpenedNotPlayed;
    return true;
}

void SdlAudioPlayer::StartPlaying() {
    if (mode_ == OpenedNotPlayed || mode_ == Stopped) renderer_->seek(0);
    if (mode_ == OpenedNotPlayed || mode_ == Stopped || mode_ == Paused) {
        renderer_->setRunning(true);
        mode_ = Playing;
    }
}

void SdlAudioPlayer::SetPaused(bool paused) {
    if (paused && mode_ == Playing) {
        renderer_->setRunning(false);
        mode_ = Paused;
    } else if (!paused && mode_ == Paused) {
        renderer_->setRunning(true);
        mode_ = Playing;
    }
}

void SdlAudioPlayer::StopPlaying() {
    if (mode_ != Playing) return;
    renderer_->setRunning(false);
    mode_ = Stopped;
}

void SdlAudioPlayer::CloseFile() {
    if (mode_ == NothingOpened) return;
    renderer_->load(nullptr);
    loadedFile_.clear();
    sampleRate_ = 0;
    mode_ = NothingOpened;
}

qint64 SdlAudioPlayer::framesToMs(int64_t frames) const {
    return sampleRate_ > 0 ? qint64(frames * 1000 / sampleRate_) : 0;
}

qint64 SdlAudioPlayer::LengthMs() const {
    return mode_ == NothingOpened ? 0 : framesToMs(renderer_->report().lengthFrames);
}

qint64 SdlAudioPlayer::PositionMs() const {
    return mode_ == NothingOpened ? 0 : framesToMs(renderer_->report().positionFrames);
}

void SdlAudioPlayer::SeekMs(qint64 milliseconds) {
    if (!CanSeek() || milliseconds < 0 || milliseconds > LengthMs()) return;
    renderer_->seek(int64_t(milliseconds) * sampleRate_ / 1000);
}

// A song that ended under an older request (a seek, a pause) is not over.
void SdlAudioPlayer::onEnded(uint64_t commandNumber) {
    if (mode_ != Playing || commandNumber != renderer_->report().commandNumber) return;
    renderer_->setRunning(false);
    mode_ = Stopped;
    emit OnPlayEnd();
}

}  // namespace platform

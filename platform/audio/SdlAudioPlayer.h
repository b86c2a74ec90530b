#pragma once
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/PlaybackRenderer.h"

#include <cstdint>
#include <memory>

namespace platform {

// The player on SDL's audio output (44100 Hz stereo). SDL calls the renderer
// on SDL's own audio thread, which decodes and outputs; the modes live here,
// on the GUI thread, and change at once with each call.
class SdlAudioPlayer final : public AudioPlayer {
    Q_OBJECT
public:
    // Opens the default output device; IsReady tells whether that worked.
    explicit SdlAudioPlayer(QObject* parent = nullptr);
    // Closes the device, which ends and joins the audio thread.
    ~SdlAudioPlayer() override;

    bool IsReady() const override { return device_ != 0; }
    int Volume() const override { return volume_; }
    void SetVolume(int volume) override;
    bool OpenFile(const QString& path) override;
    bool OpenPreparedFile(const QString& path, OpenedDecoder prepared) override;
    void StartPlaying() override;
    void SetPaused(bool paused) override;
    void StopPlaying() override;
    int PlayMode() const override { return mode_; }
    qint64 LengthMs() const override;
    qint64 PositionMs() const override;
    void SeekMs(qint64 milliseconds) override;
    bool CanSeek() const override { return mode_ != NothingOpened; }
    QString LoadedFile() const override { return loadedFile_; }
    void CloseFile() override;

private:
    void onEnded(uint64_t commandNumber);
    qint64 framesToMs(int64_t frames) const;

    std::unique_ptr<PlaybackRenderer> renderer_;
    uint32_t device_ = 0;
    bool subsystemStarted_ = false;
    int mode_ = NothingOpened;
    QString loadedFile_;
    int sampleRate_ = 0;
    int volume_ = MaxVolume;
};

}  // namespace platform

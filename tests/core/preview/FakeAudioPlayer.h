/*
 * A test double for the platform audio player that keeps its play state in one mode field and
 * records what the code under test asks of it. OpenFile logs every path, then either loads it or,
 * for a path in unplayable, returns false with nothing opened. OpenPreparedFile counts the call
 * and goes through OpenFile. Start, pause and stop move the mode only from the states each
 * accepts. finish() stands in for a song reaching its end.
 */
#pragma once
#include "platform/audio/AudioPlayer.h"

#include <QSet>
#include <QStringList>

#include <functional>

// The audio player component with its modes and nothing audible: length and
// position are set by the test, and finish() plays a song to its end.
class FakeAudioPlayer final : public platform::AudioPlayer {
public:
    QStringList opened;        // every OpenFile, in order
    QSet<QString> unplayable;  // OpenFile refuses these
    QList<qint64> seeks;
    qint64 length = 180000;
    qint64 position = 0;
    bool ready = true;
    // Run from the destructor, so a test can see when the player under test lets go of the fake.
    std::function<void()> onDestroyed;

    ~FakeAudioPlayer() override {
        if (onDestroyed) onDestroyed();
    }

    bool IsReady() const override { return ready; }
    int Volume() const override { return volume_; }
    // Clamped to 0 through MaxVolume, the same range the volume starts at the top of.
    void SetVolume(int volume) override { volume_ = qBound(0, volume, MaxVolume); }
    bool OpenFile(const QString& path) override {
        opened << path;
        if (unplayable.contains(path)) {
            mode_ = platform::NothingOpened;
            loaded_.clear();
            return false;
        }
        mode_ = platform::OpenedNotPlayed;
        loaded_ = path;
        position = 0;
        return true;
    }
    // Files the search had opened already.
    int preparedOpens = 0;
    bool OpenPreparedFile(const QString& path, platform::OpenedDecoder) override {
        ++preparedOpens;
        return OpenFile(path);
    }
    void StartPlaying() override {
        // Playing from opened or stopped restarts at 0, while resuming from pause keeps the
        // position.
        if (mode_ == platform::OpenedNotPlayed || mode_ == platform::Stopped) position = 0;
        if (mode_ != platform::NothingOpened && mode_ != platform::Playing)
            mode_ = platform::Playing;
    }
    void SetPaused(bool paused) override {
        if (paused && mode_ == platform::Playing) mode_ = platform::Paused;
        if (!paused && mode_ == platform::Paused) mode_ = platform::Playing;
    }
    void StopPlaying() override {
        if (mode_ == platform::Playing) mode_ = platform::Stopped;
    }
    int PlayMode() const override { return mode_; }
    qint64 LengthMs() const override { return mode_ ? length : 0; }
    qint64 PositionMs() const override { return mode_ ? position : 0; }
    void SeekMs(qint64 milliseconds) override {
        // A seek with nothing open or past the length is ignored and not logged, so seeks lists
        // only applied seeks.
        if (!CanSeek() || milliseconds > length) return;
        seeks << milliseconds;
        position = milliseconds;
    }
    bool CanSeek() const override { return mode_ != platform::NothingOpened; }
    QString LoadedFile() const override { return loaded_; }
    void CloseFile() override {
        mode_ = platform::NothingOpened;
        loaded_.clear();
    }
    // The playing song reaches its end.
    void finish() {
        // The mode is Stopped before OnPlayEnd goes out, so handlers see a song that has ended.
        mode_ = platform::Stopped;
        emit OnPlayEnd();
    }

private:
    int mode_ = platform::NothingOpened;
    int volume_ = MaxVolume;
    QString loaded_;
};

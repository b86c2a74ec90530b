#pragma once
#include "platform/audio/AudioDecoder.h"

#include <QObject>
#include <QString>

#include <memory>

namespace platform {

// The audio player component the preview player drives: one song at a time,
// opened from a path, with these modes (PlayMode):
enum PlayModes : int {
    NothingOpened = 0,
    OpenedNotPlayed = 1,
    Stopped = 2,
    Playing = 3,
    Paused = 4,
};

// Every call comes from the GUI thread and returns without waiting for the
// audio output; OnPlayEnd is raised on the GUI thread too. An interface so
// the preview player can be tested with a stand-in that needs no audio.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxVolume = 255;

    using QObject::QObject;

    // Whether the audio output was opened.
    virtual bool IsReady() const = 0;
    virtual int Volume() const = 0;
    // 0 to 255; values outside are clamped.
    virtual void SetVolume(int volume) = 0;
    // true when the file can be played: mode 1, LoadedFile = path. On failure
    // the component shows its message, and nothing is opened (mode 0).
    virtual bool OpenFile(const QString& path) = 0;
    // The same with the file already opened by OpenAudioDecoder, on another
    // thread: reading the first frames can wait for a sleeping disk.
    virtual bool OpenPreparedFile(const QString& path, OpenedDecoder prepared) = 0;
    // Mode 1: plays from the start; 4: resumes; 2: again from the start;
    // 3 or nothing opened: nothing.
    virtual void StartPlaying() = 0;
    // true: playing -> paused; false: paused -> playing; other modes: nothing.
    virtual void SetPaused(bool paused) = 0;
    // Playing -> stopped; other modes: nothing.
    virtual void StopPlaying() = 0;
    virtual int PlayMode() const = 0;
    // The opened song's length and play position; 0 when nothing is opened.
    virtual qint64 LengthMs() const = 0;
    virtual qint64 PositionMs() const = 0;
    // Ignored when CanSeek is false or the value lies outside the song.
    virtual void SeekMs(qint64 milliseconds) = 0;
    virtual bool CanSeek() const = 0;
    // The opened file; empty while nothing is opened.
    virtual QString LoadedFile() const = 0;
    // Lets go of the opened file (the device it lies on is going away): mode 0.
    virtual void CloseFile() = 0;
    // This player draws no visualisation, so there is nothing to close.
    void CloseVisualOutput() {}

signals:
    // A song that was playing has played to its end; PlayMode is already 2.
    void OnPlayEnd();
};

// The player on the system's audio output, or nullptr when no audio output
// can be opened (the player is then switched off, without a message).
std::unique_ptr<AudioPlayer> CreateAudioPlayer(QObject* parent = nullptr);

}  // namespace platform

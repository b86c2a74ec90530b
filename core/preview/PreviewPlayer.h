#pragma once
#include "platform/audio/AudioPlayer.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

namespace tlcore {

// One row of the song list as the preview player reads it.
struct PreviewSong {
    QString title;
    QString location;  // the File Path column, ":iPod_Control:Music:F01:ABCD.mp3"
    QString songId;    // the Song ID column, decimal
};

// The song list the player walks; the window's list implements it.
class PreviewSongList {
public:
    virtual ~PreviewSongList() = default;
    virtual int count() const = 0;
    virtual PreviewSong at(int row) const = 0;
    virtual QList<int> selectedRows() const = 0;
};

// What the player row shows; the row widget draws exactly this.
struct PlayerRowView {
    bool present = false;     // false: no audio output, the controls are disabled
    bool pauseGlyph = false;  // PlaySong shows Beep1 (pause) while playing, else Beep2
    QString elapsed = QStringLiteral("00:00:00");
    QString title;
    bool titleVisible = false;
    int stateImage = -1;           // 0 playing, 1 paused, -1 empty
    int position = 0;              // 0 .. PositionRange
    bool positionEnabled = false;  // a song is loaded (playing or paused)
    int volume = 0;                // 0 .. VolumeRange
};

// The preview player of the main window without its widgets: the handlers of
// the player row, the 50 ms refresh, the walk to the next song and the state
// of the row. All of it runs on the GUI thread; the component does the audio
// on its own thread and reports the end of a song here.
class PreviewPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr int PositionRange = 200;
    static constexpr int VolumeRange = 66;
    static constexpr int StartVolume = 200;
    enum Kind { M4a = 0, Mp3 = 1, Mp4 = 2, Wav = 3, Other = -1 };
    enum Shown : uint8_t { ShownPlaying = 0, ShownPaused = 1, ShownStopped = 2 };

    // Reports, on the GUI thread, the first of some songs' locations whose
    // file is on the device (tledit::SongFileOnDevice), with its index; -1 and an empty
    // path when none is. When asked, the search has also opened the file for
    // the component (`prepared`); null: the component opens it itself.
    using Prepared = std::shared_ptr<platform::OpenedDecoder>;
    using FoundSongFile = std::function<void(int index, const QString& path, Prepared prepared)>;

    struct Environment {
        std::function<bool()> dbBusy;
        std::function<bool()> databaseBound;
        // Looks at the files off the GUI thread (the device may be slow, its
        // disk asleep); with `open`, opens the file found there too.
        std::function<void(const QStringList& locations, bool open, FoundSongFile found)>
            findSongFile;
    };
    // A search that looks at each file at once, on the calling thread, and
    // leaves the opening to the component.
    static std::function<void(const QStringList&, bool, FoundSongFile)> SearchNow(
        std::function<QString(const QString& location)> songFile);

    PreviewPlayer(const PreviewSongList& songs, Environment environment, QObject* parent = nullptr);
    ~PreviewPlayer() override;

    // --- Handlers -----------------------------------------------------------
    // Takes the component; null (no audio output) switches the player off.
    void FormShow(std::unique_ptr<platform::AudioPlayer> player, int volumeSliderWidth);
    void PlayMp3SongClick();
    void PlaySongClick();
    void stopPlayClick();
    void PlayTimerTimer();
    void SongPlayListSelectItem();
    void SliderMouseDown(int x, int sliderWidth);
    void SliderChange(int position);
    void SliderMouseUp(int position);
    void SoundSliderMouseDown(int x);
    void SoundSliderChange(int position, int sliderWidth);
    void Image1Click(int sliderWidth);
    void Image2Click(int sliderWidth);
    // The device went away: stop at once and let go of the file.
    void deviceRemoved();
    // The window closes: stop, and end the audio thread.
    void FormDestroy();

    // --- State read by others -----------------------------------------------
    bool isPresent() const { return view_.present; }
    // Whether the song with this id is the one loaded in the player (playing
    // or paused); such a song is not to be deleted.
    bool isSongLoaded(const QString& songId) const;
    const PlayerRowView& view() const { return view_; }
    platform::AudioPlayer* player() const { return player_.get(); }
    QTimer* PlayTimer() const { return playTimer_; }
    bool PreviewHeld() const { return previewHeld_; }
    bool SeekDragging() const { return seekDragging_; }
    int PlayingIndex() const { return playingIndex_; }
    int PlayingKind() const { return playingKind_; }
    qint64 PlayingSongId() const { return playingSongId_; }

    static int KindOfLocation(const QString& location);
    static bool IsPlayable(int kind) { return kind == Mp3 || kind == Wav; }
    static QString ElapsedText(qint64 milliseconds);

signals:
    void viewChanged();
    // The handler hands the keyboard back to the song list.
    void songListFocusWanted();

private:
    void PlayerPlayEnd();
    // Starts the walk to the next playable song; false when there is none to
    // look at. The song found plays; when none is, the player stops.
    bool PlayNextSong();
    // Runs `then` with the search's answer unless a later request came first.
    void findSongFile(const QStringList& locations, bool open, FoundSongFile then);
    void playFoundSong(int row, const PreviewSong& song, const QString& file,
                       const Prepared& prepared);
    bool openSong(const QString& file, const Prepared& prepared);
    void StopPreview();
    void LoadSelectedSong();
    void setView(const std::function<void(PlayerRowView&)>& change);
    void applySoundSlider(int sliderWidth);

    std::unique_ptr<platform::AudioPlayer> player_;
    const PreviewSongList& songs_;
    Environment environment_;
    QTimer* playTimer_;
    PlayerRowView view_;
    bool seekDragging_ = false;
    bool previewHeld_ = false;
    int playingIndex_ = 0;
    int playingKind_ = Other;
    qint64 playingSongId_ = -1;
    uint8_t shownPlayerState_ = ShownStopped;
    // Each search for a file gets a number; only the latest one's answer counts.
    quint64 search_ = 0;
};

}  // namespace tlcore

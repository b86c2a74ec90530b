/*
 * Drives the song preview row: it tracks which song is current, its kind, whether it is held and
 * whether a seek drag is under way. Every change to the row's look goes through setView. File
 * lookups go through the environment asynchronously, and each request is numbered by search_ so
 * that only the latest answer is acted on. A 50 ms timer polls the audio player for its mode,
 * position and elapsed time, and the end of a song moves on to the next playable row.
 */
#include "core/preview/PreviewPlayer.h"

#include <QPointer>
#include <QTimer>

#include <cmath>

namespace tlcore {

namespace {

// Milliseconds between the polls of the audio player in PlayTimerTimer.
constexpr int playTimerInterval = 50;

// Halves go to the even neighbour (the default rounding mode).
int RoundEven(double value) {
    // Example: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(value));
}

}  // namespace

PreviewPlayer::PreviewPlayer(const PreviewSongList& songs, Environment environment, QObject* parent)
    : QObject(parent),
      songs_(songs),
      environment_(std::move(environment)),
      playTimer_(new QTimer(this)) {
    playTimer_->setObjectName(QStringLiteral("PlayTimer"));
    playTimer_->setInterval(playTimerInterval);
    connect(playTimer_, &QTimer::timeout, this, &PreviewPlayer::PlayTimerTimer);
}

PreviewPlayer::~PreviewPlayer() {
    FormDestroy();
}

// Returns the index into known (0 .m4a, 1 .mp3, 2 .mp4, 3 .wav) or Other. The text after the last
// dot is compared in lower case, so "A.MP3" gives 1 and a name without a dot gives Other.
int PreviewPlayer::KindOfLocation(const QString& location) {
    const int dot = location.lastIndexOf(u'.');
    if (dot < 0) return Other;
    const QString extension = location.mid(dot).toLower();
    static const QString known[] = {QStringLiteral(".m4a"), QStringLiteral(".mp3"),
                                    QStringLiteral(".mp4"), QStringLiteral(".wav")};
    for (int kind = 0; kind < 4; ++kind)
        if (extension == known[kind]) return kind;
    return Other;
}

// Example: 3723500 ms is 3723 s, shown as "01:02:03"; the fraction of a second is dropped.
QString PreviewPlayer::ElapsedText(qint64 milliseconds) {
    const qint64 seconds = milliseconds / 1000;
    // Time of day: the hours wrap at a whole day.
    return QString::asprintf("%.2d:%.2d:%.2d", int(seconds / 3600 % 24), int(seconds / 60 % 60),
                             int(seconds % 60));
}

void PreviewPlayer::setView(const std::function<void(PlayerRowView&)>& change) {
    change(view_);
    emit viewChanged();
}

void PreviewPlayer::FormShow(std::unique_ptr<platform::AudioPlayer> player, int volumeSliderWidth) {
    player_ = std::move(player);
    // A null player hides the row and returns before any connection is made or the timer is
    // started.
    if (!player_) {
        setView([](PlayerRowView& view) { view.present = false; });
        return;
    }
    connect(player_.get(), &platform::AudioPlayer::OnPlayEnd, this, &PreviewPlayer::PlayerPlayEnd);
    player_->SetVolume(StartVolume);
    // The player's volume becomes a slider position by dividing by 255.0 / width: for a width of
    // 100, a volume of 128 gives 50.2, rounded to 50 and then bounded to VolumeRange.
    const int volume = RoundEven(player_->Volume() / (255.0 / volumeSliderWidth));
    shownPlayerState_ = ShownStopped;
    setView([&](PlayerRowView& view) {
        view.present = true;
        view.volume = qBound(0, volume, VolumeRange);
    });
    // The timer starts only for a ready player; otherwise PlayMp3SongClick starts it once a song
    // opens.
    if (player_->IsReady()) playTimer_->start();
}

bool PreviewPlayer::isSongLoaded(const QString& songId) const {
    // True only while the position slider is enabled and the id matches the song last played or
    // loaded.
    return view_.present && view_.positionEnabled && songId == QString::number(playingSongId_);
}

std::function<void(const QStringList&, bool, PreviewPlayer::FoundSongFile)>
PreviewPlayer::SearchNow(std::function<QString(const QString& location)> songFile) {
    return
        [songFile = std::move(songFile)](const QStringList& locations, bool, FoundSongFile found) {
            for (int index = 0; index < locations.size(); ++index) {
                const QString path = songFile(locations[index]);
                if (!path.isEmpty()) return found(index, path, nullptr);
            }
            found(-1, QString(), nullptr);
        };
}

void PreviewPlayer::findSongFile(const QStringList& locations, bool open, FoundSongFile then) {
    const quint64 number = ++search_;
    QPointer<PreviewPlayer> self(this);
    environment_.findSongFile(
        locations, open,
        [self, number, then = std::move(then)](int index, const QString& path, Prepared prepared) {
            // An answer that is stale or arrives after destruction is dropped silently, so `then`
            // may never run.
            if (self && self->search_ == number) then(index, path, std::move(prepared));
        });
}

bool PreviewPlayer::openSong(const QString& file, const Prepared& prepared) {
    // Without a prepared file the player opens the path itself; a prepared one is moved into it.
    if (!prepared) return player_->OpenFile(file);
    return player_->OpenPreparedFile(file, std::move(*prepared));
}

void PreviewPlayer::PlayMp3SongClick() {
    if (!environment_.databaseBound() || !isPresent()) return;
    const QList<int> selected = songs_.selectedRows();
    if (selected.size() != 1) return;
    const int row = selected.first();
    const PreviewSong song = songs_.at(row);
    // Decided by the name alone, so before the (slower) look at the file.
    const int kind = KindOfLocation(song.location);
    if (!IsPlayable(kind)) return;
    findSongFile({song.location}, true,
                 [this, row, song, kind](int index, const QString& file, Prepared prepared) {
                     // When the file is not found, nothing changes and no song plays.
                     if (index < 0) return;
                     playingKind_ = kind;
                     playingSongId_ = song.songId.toLongLong();
                     playingIndex_ = row;
                     setView([&](PlayerRowView& view) { view.title = song.title; });
                     if (!openSong(file, prepared)) {
                         // The next playable song plays, or the player stops; either way
                         // the row follows from that.
                         PlayerPlayEnd();
                         return;
                     }
                     playTimer_->start();
                     player_->StartPlaying();
                     // previewHeld_ false marks the song as playing, so the next PlaySongClick
                     // pauses it.
                     previewHeld_ = false;
                     setView([](PlayerRowView& view) {
                         view.positionEnabled = true;
                         view.pauseGlyph = true;
                     });
                 });
}

void PreviewPlayer::PlaySongClick() {
    // Needs a loaded file; for a kind that cannot play, this only hands focus back to the song
    // list.
    if (!player_ || player_->LoadedFile().isEmpty()) return;
    if (IsPlayable(playingKind_)) {
        if (previewHeld_) {
            player_->StartPlaying();
            previewHeld_ = false;
            setView([](PlayerRowView& view) {
                view.pauseGlyph = true;
                view.positionEnabled = true;
            });
        } else {
            previewHeld_ = true;
            setView([](PlayerRowView& view) { view.pauseGlyph = false; });
            player_->SetPaused(true);
        }
    }
    emit songListFocusWanted();
}

void PreviewPlayer::stopPlayClick() {
    StopPreview();
    // After a stop, the single selected song is loaded again, ready to play.
    if (songs_.selectedRows().size() == 1) LoadSelectedSong();
}

void PreviewPlayer::StopPreview() {
    if (!player_ || !IsPlayable(playingKind_)) return;
    player_->SetPaused(false);  // a paused song must be playing to be stopped
    player_->StopPlaying();
    shownPlayerState_ = ShownStopped;
    // Held after a stop, so PlaySongClick restarts the song instead of pausing it.
    previewHeld_ = true;
    setView([](PlayerRowView& view) {
        view.elapsed = ElapsedText(0);
        view.pauseGlyph = false;
        view.titleVisible = false;
        view.stateImage = -1;
        view.position = 0;
        view.positionEnabled = false;
    });
    emit songListFocusWanted();
}

void PreviewPlayer::LoadSelectedSong() {
    const QList<int> selected = songs_.selectedRows();
    if (selected.size() != 1 || !player_) return;
    const int row = selected.first();
    const PreviewSong song = songs_.at(row);
    // Only a song that can be played is opened; the others are looked at.
    findSongFile({song.location}, IsPlayable(KindOfLocation(song.location)),
                 [this, row, song](int index, const QString& file, Prepared prepared) {
                     if (index < 0) return;
                     playingSongId_ = song.songId.toLongLong();
                     playingIndex_ = row;
                     // Set even for a song that is only looked at, so the play and slider
                     // handlers, which check IsPlayable on it, see that kind.
                     playingKind_ = KindOfLocation(song.location);
                     setView([&](PlayerRowView& view) {
                         view.titleVisible = false;
                         view.title = song.title;
                     });
                     if (IsPlayable(playingKind_)) {
                         // Opened but held, so PlaySongClick starts it.
                         openSong(file, prepared);
                         previewHeld_ = true;
                     }
                 });
}

void PreviewPlayer::SongPlayListSelectItem() {
    // Loads the selection only while the position slider is disabled, so changing the selection
    // does not interrupt a song that is playing or paused.
    if (isPresent() && songs_.selectedRows().size() == 1 && !view_.positionEnabled)
        LoadSelectedSong();
}

void PreviewPlayer::PlayerPlayEnd() {
    // A song's end, or a failed open, either starts a search for the next playable row or stops
    // the preview.
    if (!PlayNextSong()) StopPreview();
}

bool PreviewPlayer::PlayNextSong() {
    const int count = songs_.count();
    // While the database is busy, or when the list is empty, the end of a song stops the preview.
    if (environment_.dbBusy() || count == 0) return false;
    // The list may have shrunk since the song started, so the index is clamped to the last row.
    if (playingIndex_ > count - 1) playingIndex_ = count - 1;
    const QString id = QString::number(playingSongId_);
    // The playing song is found by its id, searching first from its old row downwards and then
    // upwards, so a row that has moved is still found; with playingIndex_ 4 and the song now at
    // row 3, the upward walk finds it.
    int found = -1;
    for (int row = qMax(playingIndex_, 0); row < count && found < 0; ++row)
        if (songs_.at(row).songId == id) found = row;
    for (int row = playingIndex_ - 1; row >= 0 && found < 0; --row)
        if (songs_.at(row).songId == id) found = row;
    // When the song is not found or is already on the last row, nothing follows and PlayerPlayEnd
    // stops the preview.
    if (found < 0 || found == count - 1) return false;
    // The walk passes every item after the one found, up to the last: no wrap.
    QList<int> rows;
    QList<PreviewSong> candidates;
    QStringList locations;
    for (int row = found + 1; row < count; ++row) {
        const PreviewSong song = songs_.at(row);
        if (!IsPlayable(KindOfLocation(song.location))) continue;
        rows << row;
        candidates << song;
        locations << song.location;
    }
    const PreviewSong last = songs_.at(count - 1);
    // Leaves the last row as the current one, so a later PlayNextSong finds it at the end and
    // returns false.
    const auto walkedToTheEnd = [this, last, count] {
        playingSongId_ = last.songId.toLongLong();
        playingIndex_ = count - 1;
    };
    if (rows.isEmpty()) {
        walkedToTheEnd();
        return false;
    }
    // A single search tries every candidate location in order; the first one found plays, so rows
    // whose file is missing are passed over.
    findSongFile(locations, true,
                 [this, rows, candidates, walkedToTheEnd](int index, const QString& file,
                                                          Prepared prepared) {
                     if (index < 0) {
                         walkedToTheEnd();
                         StopPreview();
                         return;
                     }
                     playFoundSong(rows[index], candidates[index], file, prepared);
                 });
    // True means a search is under way; if nothing is found, the stop comes from the callback.
    return true;
}

void PreviewPlayer::playFoundSong(int row, const PreviewSong& song, const QString& file,
                                  const Prepared& prepared) {
    playingSongId_ = song.songId.toLongLong();
    playingIndex_ = row;
    playingKind_ = KindOfLocation(song.location);
    // The row's play state and its slider follow on the next timer tick.
    openSong(file, prepared);
    player_->StartPlaying();
    setView([&](PlayerRowView& view) { view.title = song.title; });
}

void PreviewPlayer::PlayTimerTimer() {
    if (!player_) return;
    // shownPlayerState_ limits each mode's view change to its first tick, so a steady mode sends
    // no repeats.
    const int mode = player_->PlayMode();
    if (mode == platform::Playing && shownPlayerState_ != ShownPlaying) {
        shownPlayerState_ = ShownPlaying;
        setView([](PlayerRowView& view) {
            view.positionEnabled = true;
            view.titleVisible = true;
            view.pauseGlyph = true;
            view.stateImage = 0;
        });
    }
    if (mode == platform::Paused && shownPlayerState_ != ShownPaused) {
        shownPlayerState_ = ShownPaused;
        setView([](PlayerRowView& view) {
            view.pauseGlyph = false;
            view.stateImage = 1;
        });
    }
    if (mode == platform::OpenedNotPlayed || mode == platform::Playing ||
        mode == platform::Paused) {
        const qint64 length = player_->LengthMs();
        const qint64 position = player_->PositionMs();
        int slider = view_.position;
        // During a drag the slider keeps its position, so a tick does not pull the thumb back.
        // Example: 30000 ms into a 120000 ms song gives PositionRange / 4.
        if (length > 0 && !seekDragging_) slider = int(position * PositionRange / length);
        const QString elapsed = ElapsedText(position);
        // Only a change is passed on: the row repaints nothing on a quiet tick.
        if (slider != view_.position || elapsed != view_.elapsed)
            setView([&](PlayerRowView& view) {
                view.position = qBound(0, slider, PositionRange);
                view.elapsed = elapsed;
            });
    }
}

void PreviewPlayer::SliderMouseDown(int x, int sliderWidth) {
    if (!IsPlayable(playingKind_) || sliderWidth <= 0) return;
    seekDragging_ = true;
    // Example: a click at x = 50 on a slider 200 pixels wide gives PositionRange / 4.
    const int position = qBound(0, x * PositionRange / sliderWidth, PositionRange);
    setView([&](PlayerRowView& view) { view.position = position; });
}

void PreviewPlayer::SliderChange(int position) {
    if (!player_ || !IsPlayable(playingKind_)) return;
    view_.position = qBound(0, position, PositionRange);
    // The slider is mapped back to milliseconds in 64 bits, so multiplying by a long song's length
    // cannot overflow an int.
    if (player_->CanSeek())
        player_->SeekMs(qint64(view_.position) * player_->LengthMs() / PositionRange);
}

void PreviewPlayer::SliderMouseUp(int position) {
    if (!player_ || !IsPlayable(playingKind_)) return;
    view_.position = qBound(0, position, PositionRange);
    if (player_->CanSeek())
        player_->SeekMs(qint64(view_.position) * player_->LengthMs() / PositionRange);
    // Dragging ends only after the final seek, so no tick shows the old position in between.
    seekDragging_ = false;
}

void PreviewPlayer::SoundSliderMouseDown(int x) {
    if (!isPresent()) return;
    // The click is moved 3 away from 33, upwards at or above it and downwards below it, and then
    // bounded to VolumeRange.
    const int position = qBound(0, x >= 33 ? x + 3 : x - 3, VolumeRange);
    setView([&](PlayerRowView& view) { view.volume = position; });
}

void PreviewPlayer::SoundSliderChange(int position, int sliderWidth) {
    if (!isPresent()) return;
    view_.volume = qBound(0, position, VolumeRange);
    applySoundSlider(sliderWidth);
}

void PreviewPlayer::applySoundSlider(int sliderWidth) {
    // The inverse of the scaling in FormShow: slider 50 on a width of 100 gives 255 / 100 * 50 =
    // 127.5, rounded to 128; a zero width leaves the volume unchanged.
    if (sliderWidth > 0) player_->SetVolume(RoundEven(255.0 / sliderWidth * view_.volume));
}

void PreviewPlayer::Image1Click(int sliderWidth) {
    if (!isPresent()) return;
    setView([](PlayerRowView& view) { view.volume = 0; });
    applySoundSlider(sliderWidth);
}

void PreviewPlayer::Image2Click(int sliderWidth) {
    if (!isPresent()) return;
    setView([](PlayerRowView& view) { view.volume = VolumeRange; });
    applySoundSlider(sliderWidth);
}

void PreviewPlayer::deviceRemoved() {
    ++search_;  // an answer about the vanished device is of no use
    if (!player_) return;
    player_->SetPaused(false);
    player_->StopPlaying();
    // Unlike StopPreview, this also closes the file and resets every flag, whatever the kind of
    // the current song.
    player_->CloseFile();
    shownPlayerState_ = ShownStopped;
    previewHeld_ = false;
    seekDragging_ = false;
    playingKind_ = Other;
    setView([](PlayerRowView& view) {
        view.elapsed = ElapsedText(0);
        view.pauseGlyph = false;
        view.titleVisible = false;
        view.stateImage = -1;
        view.position = 0;
        view.positionEnabled = false;
    });
}

void PreviewPlayer::FormDestroy() {
    ++search_;
    // The timer stops first, so no tick reaches a player that is being torn down.
    playTimer_->stop();
    if (!player_) return;
    player_->SetPaused(false);
    player_->StopPlaying();
    player_->CloseVisualOutput();
    player_.reset();  // closes the output and joins the audio thread
}

}  // namespace tlcore

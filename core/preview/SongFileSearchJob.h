#pragma once
#include "core/Job.h"
#include "core/preview/PreviewPlayer.h"

#include <QString>
#include <QStringList>

namespace tlcore {

class JobRunner;

// Looks on the device, off the GUI thread, for the first of some songs whose
// file is there (tledit::SongFileOnDevice), and opens that file for the audio player
// when asked: a device on a slow bus, or a disk that has to spin up, can take
// its time without the window waiting. Takes no hold of the library.
class SongFileSearchJob final : public Job {
    Q_OBJECT
public:
    SongFileSearchJob(QString deviceRoot, QStringList locations, bool open,
                      QObject* parent = nullptr);

    // After `finished`: the position of the song found in the locations, and
    // its path; -1 and empty when none is on the device.
    int foundIndex() const { return foundIndex_; }
    const QString& foundPath() const { return foundPath_; }
    // The file found, opened (or the reason it cannot be played); null when
    // not asked to open it or when nothing was found.
    PreviewPlayer::Prepared prepared() const { return prepared_; }

protected:
    void run(JobControl& control) override;

private:
    const QString deviceRoot_;
    const QStringList locations_;
    const bool open_;
    int foundIndex_ = -1;
    QString foundPath_;
    PreviewPlayer::Prepared prepared_;
};

// The preview player's search for files, as jobs on `runner` under the
// device root `deviceRoot` reads at each search. A cancelled job answers
// nothing: the player's request was overtaken anyway.
std::function<void(const QStringList&, bool, PreviewPlayer::FoundSongFile)> SearchSongFilesOn(
    JobRunner& runner, std::function<QString()> deviceRoot);

}  // namespace tlcore

#pragma once
#include "core/Job.h"
#include "core/preview/PreviewPlayer.h"

#include <QString>
#include <QStringList>

namespace tlcore {

class JobRunner;

// Looks on the device, off the GUI thread, for the first of some songs whose
// file is there (DeviceSongPath): a device on a slow bus can take its time
// over each look without the window waiting. Takes no hold of the library.
class SongFileSearchJob final : public Job {
    Q_OBJECT
public:
    SongFileSearchJob(QString deviceRoot, QStringList locations, QObject* parent = nullptr);

    // After `finished`: the position of the song found in the locations, and
    // its path; -1 and empty when none is on the device.
    int foundIndex() const { return foundIndex_; }
    const QString& foundPath() const { return foundPath_; }

protected:
    void run(JobControl& control) override;

private:
    const QString deviceRoot_;
    const QStringList locations_;
    int foundIndex_ = -1;
    QString foundPath_;
};

// The preview player's search for files, as jobs on `runner` under the
// device root `deviceRoot` reads at each search. A cancelled job answers
// nothing: the player's request was overtaken anyway.
std::function<void(const QStringList&, PreviewPlayer::FoundSongFile)> SearchSongFilesOn(
    JobRunner& runner, std::function<QString()> deviceRoot);

}  // namespace tlcore

/*
 * Runs the preview player's file search as a job. Each request builds a SongFileSearchJob with the
 * device root read at that moment. The job walks the locations in order off the GUI thread and
 * stops at the first one that resolves to a file on the device. It opens that file only when
 * asked. On finished, it hands the index, path and opened decoder to the player's callback.
 */
#include "core/preview/SongFileSearchJob.h"

#include "core/JobRunner.h"
#include "edit/SongFileOnDevice.h"
#include "platform/audio/AudioDecoder.h"

namespace tlcore {

SongFileSearchJob::SongFileSearchJob(QString deviceRoot, QStringList locations, bool open,
                                     QObject* parent)
    : Job(parent),
      deviceRoot_(std::move(deviceRoot)),
      locations_(std::move(locations)),
      open_(open) {}

void SongFileSearchJob::run(JobControl& control) {
    // A cancelled walk stops early and leaves foundIndex_ at -1 and foundPath_ empty.
    for (int index = 0; index < locations_.size() && !control.cancelled(); ++index) {
        const QString path = tledit::SongFileOnDevice(deviceRoot_, locations_[index]);
        if (path.isEmpty()) continue;
        foundIndex_ = index;
        foundPath_ = path;
        if (open_)
            prepared_ = std::make_shared<platform::OpenedDecoder>(platform::OpenAudioDecoder(path));
        return;
    }
}

std::function<void(const QStringList&, bool, PreviewPlayer::FoundSongFile)> SearchSongFilesOn(
    JobRunner& runner, std::function<QString()> deviceRoot) {
    // runner is captured by reference, so it has to outlive every use of the returned function.
    return [&runner, deviceRoot = std::move(deviceRoot)](const QStringList& locations, bool open,
                                                         PreviewPlayer::FoundSongFile found) {
        auto* job = new SongFileSearchJob(deviceRoot(), locations, open);
        QObject::connect(job, &Job::finished, job, [job, found = std::move(found)] {
            found(job->foundIndex(), job->foundPath(), job->prepared());
        });
        runner.start(job);
    };
}

}  // namespace tlcore

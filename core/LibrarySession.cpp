#include "core/LibrarySession.h"

#include "core/DatabaseCopyJobs.h"
#include "core/DatabaseWatcher.h"
#include "core/OpenDatabaseJob.h"
#include "core/ShowSelectSongThread.h"
#include "core/WriteRefusal.h"
#include "core/selectModeThread.h"
#include "device/DeviceFiles.h"
#include "device/DeviceMonitor.h"
#include "platform/volumes/MountedVolumeSource.h"

namespace tlcore {

LibrarySession::LibrarySession(std::unique_ptr<platform::VolumeSource> volumes, QObject* parent)
    : QObject(parent), runner_(this), catalogue_(std::make_shared<const tldb::Catalogue>()) {
    if (!volumes) volumes = std::make_unique<platform::MountedVolumeSource>();
    monitor_ = new device::DeviceMonitor(std::move(volumes), this);
    monitor_->SetScanDrivenExternally(true);
    connect(monitor_, &device::DeviceMonitor::deviceFindStarted, this,
            &LibrarySession::deviceFindStarted);
    connect(monitor_, &device::DeviceMonitor::deviceFindDropped, this,
            &LibrarySession::deviceFindDropped);
    connect(monitor_, &device::DeviceMonitor::deviceFound, this, &LibrarySession::onDeviceFound);
    connect(monitor_, &device::DeviceMonitor::deviceRemoved, this,
            &LibrarySession::onDeviceRemoved);
    watcher_ = new DatabaseWatcher(this);
    connect(watcher_, &DatabaseWatcher::changed, this, &LibrarySession::refreshAfterOutsideChange);
}

LibrarySession::~LibrarySession() {
    runner_.cancelAll();
    runner_.waitForDone();
}

void LibrarySession::ScanNow() {
    monitor_->ScanNow();
}

bool LibrarySession::IsBinding() const {
    return monitor_->IsBinding();
}

void LibrarySession::onDeviceFound(const QString& root, const QString& dbPath) {
    // A job still running belongs to the time before this device (a mode
    // picked meanwhile); what the device's own fill reads replaces it.
    cancelJobs();
    ipodDrive_ = root;
    dbPath_ = dbPath;
    watcher_->Watch(dbPath_);
    emit deviceBound(root, dbPath);
    // With a database, its read tells (the fill the binding starts).
    learnWriteRefusal(dbPath.isEmpty() ? DeviceWriteRefusal(root) : QString());
}

void LibrarySession::onDeviceRemoved() {
    // A job still running must not hand the emptied catalogue what it read
    // from the vanished file.
    cancelJobs();
    dbPath_.clear();
    watcher_->Watch(dbPath_);
    clearCatalogue();
    learnWriteRefusal(QString());
    emit deviceRemoved();
}

// The device (or its file) is gone or replaced, so the flag no longer guards
// anything the cancelled jobs could still reach: it is freed at once.
void LibrarySession::cancelJobs() {
    runner_.cancelAll();
    const bool wasHeld = !holder_.isNull();
    holder_.clear();
    DbBusy = false;
    if (wasHeld) emit jobsCancelled();
}

void LibrarySession::clearCatalogue() {
    catalogue_ = std::make_shared<const tldb::Catalogue>();
    playlistTrackIds_.clear();
    ordinaryPlaylistShown_ = false;
}

void LibrarySession::refreshAfterOutsideChange() {
    if (dbPath_.isEmpty() || DbBusy.exchange(true)) return;
    // Taken as known before the read: a change made while it reads is seen.
    watcher_->TakeAsKnown();
    startHolding(new OpenDatabaseJob(dbPath_), [this](OpenDatabaseJob& job) {
        if (job.failure()) return;  // the catalogue there was stays
        catalogue_ = job.catalogue();
        learnWriteRefusal(job.writeRefusal());
        emit catalogueRefreshed();
    });
}

// After a job: a commit of the session's own is what its catalogue shows; any
// other difference came from outside and is looked at once the job's
// followers (the window's next fill) have had their turn.
template <typename JobType, typename Apply>
JobType* LibrarySession::startHolding(JobType* job, Apply apply, Writes writes) {
    holder_ = job;
    connect(job, &Job::settled, this, [this, job, apply, writes] {
        if (holder_ == job) {
            holder_.clear();
            DbBusy = false;
        }
        if (job->isCancelled()) return;
        apply(*job);
        watcher_->Watch(dbPath_);
        const bool ownCommit = writes == Writes::Database || (writes == Writes::WhenItRereads &&
                                                              job->catalogueAfter() != nullptr);
        if (ownCommit && !job->failure()) watcher_->TakeAsKnown();
        watcher_->CheckSoon();
    });
    runner_.start(job);
    return job;
}

selectModeThread* LibrarySession::FillTree(BrowseMode mode, bool readPlaylistNamesFirst) {
    if (DbBusy.exchange(true)) return nullptr;
    selectModeThread::Input input;
    input.mode = mode;
    input.catalogue = catalogue_;
    input.dbPath = dbPath_;
    input.readPlaylistNamesFirst = readPlaylistNamesFirst;
    return startHolding(new selectModeThread(std::move(input)), [this](selectModeThread& job) {
        if (job.failure()) {
            // No part of an unreadable catalogue stays; a file that is no
            // database at all is unbound.
            if (job.titlesUnreadable()) dbPath_.clear();
            clearCatalogue();
        } else if (job.catalogue()) {
            catalogue_ = job.catalogue();
        }
        if (!job.failure() && job.input().readPlaylistNamesFirst)
            learnWriteRefusal(job.writeRefusal());
    });
}

ShowSelectSongThread* LibrarySession::FillSongList(const QString& nodeText, BrowseMode mode) {
    if (DbBusy.exchange(true)) return nullptr;
    ShowSelectSongThread::Input input;
    input.NodeText = nodeText;
    input.mode = mode;
    input.catalogue = catalogue_;
    input.dbPath = dbPath_;
    input.ordinaryPlaylistShown = ordinaryPlaylistShown_;
    return startHolding(new ShowSelectSongThread(std::move(input)),
                        [this](ShowSelectSongThread& job) {
                            if (job.input().mode != BrowseMode::Playlists) return;
                            if (job.failure()) {
                                playlistTrackIds_.clear();
                                return;
                            }
                            playlistTrackIds_ = job.result().playlistTrackIds;
                            ordinaryPlaylistShown_ = job.result().ordinaryPlaylistShown;
                        });
}

OpenDatabaseJob* LibrarySession::OpenDatabase(const QString& dbPath) {
    if (DbBusy.exchange(true)) return nullptr;
    dbPath_ = dbPath;
    return startHolding(new OpenDatabaseJob(dbPath), [this](OpenDatabaseJob& job) {
        if (job.failure()) {
            if (job.titlesUnreadable()) dbPath_.clear();
            clearCatalogue();
            return;
        }
        catalogue_ = job.catalogue();
        learnWriteRefusal(job.writeRefusal());
    });
}

BackupJob* LibrarySession::Backup() {
    if (ipodDrive_.isEmpty() || DbBusy.exchange(true)) return nullptr;
    return startHolding(new BackupJob(ipodDrive_), [](BackupJob&) {});
}

RestoreJob* LibrarySession::Restore() {
    if (ipodDrive_.isEmpty() || DbBusy.exchange(true)) return nullptr;
    return startHolding(
        new RestoreJob(ipodDrive_),
        [this](RestoreJob& job) {
            if (!job.failure()) dbPath_ = device::DatabaseFile(job.deviceRoot());
        },
        Writes::Database);
}

void LibrarySession::learnWriteRefusal(const QString& refusal) {
    if (refusal == writeRefusal_) return;
    writeRefusal_ = refusal;
    emit writeRefusalChanged(writeRefusal_);
}

bool LibrarySession::Start(Job* job) {
    if (!writeRefusal_.isEmpty() && job->changesLibrary()) {
        // Ends as the writers would end it, before anything is touched.
        runner_.refuse(job, JobFailure{tldb::DbErrorKind::InvalidArgument, writeRefusal_, -1, {}});
        return true;
    }
    if (DbBusy.exchange(true)) {
        delete job;
        return false;
    }
    startHolding(
        job,
        [this](Job& ended) {
            if (ended.failure()) return;
            if (std::shared_ptr<const tldb::Catalogue> reread = ended.catalogueAfter())
                catalogue_ = std::move(reread);
        },
        Writes::WhenItRereads);
    return true;
}

}  // namespace tlcore

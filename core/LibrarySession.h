#pragma once
#include "core/BrowseModes.h"
#include "core/JobRunner.h"
#include "db/Catalogue.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace device {
class DeviceMonitor;
}
namespace platform {
class VolumeSource;
}

namespace tlcore {

class BackupJob;
class DatabaseWatcher;
class Job;
class OpenDatabaseJob;
class RestoreJob;
class ShowSelectSongThread;
class selectModeThread;

// The application core of one device library, with no widget: it owns the
// device binding, the catalogue that the views show, the busy flag DbBusy
// and every long job on the library, run off the GUI thread by its
// JobRunner. The window asks it for a job and shows what the job reports;
// the command-line tool and the tests can drive it alike.
//
// One job holds the library at a time: while DbBusy is set, a request for
// another returns nullptr and starts nothing. A job's results reach the
// session's state (catalogue, DbPath) before its `finished`/`failed` signal
// reaches anyone else. A change of binding (the device found or removed)
// cancels the running jobs and drops whatever they still report.
class LibrarySession final : public QObject {
    Q_OBJECT
public:
    // Watches the volumes `volumes` lists; nullptr: the real mounted volumes.
    explicit LibrarySession(std::unique_ptr<platform::VolumeSource> volumes,
                            QObject* parent = nullptr);
    // Cancels every job and waits for their bodies.
    ~LibrarySession() override;

    // --- Binding ---------------------------------------------------------
    // The scan is driven from outside (the window's device timer).
    device::DeviceMonitor* deviceMonitor() const { return monitor_; }
    void ScanNow();
    // A device was found and its binding (the first backup copy) runs.
    bool IsBinding() const;
    // The device's volume root; empty before the first find.
    const QString& IpodDrive() const { return ipodDrive_; }
    // The bound database file; empty when none is bound.
    const QString& DbPath() const { return dbPath_; }

    // --- State -----------------------------------------------------------
    // Set while a job holds the library. Commands test it before they ask.
    std::atomic<bool> DbBusy{false};
    // The catalogue as the last job left it. Read-only and shared: a job
    // takes the pointer when it starts, and a re-read puts a new one in place.
    const tldb::Catalogue& catalogue() const { return *catalogue_; }
    std::shared_ptr<const tldb::Catalogue> catalogueSnapshot() const { return catalogue_; }
    // The track ids of the playlist listed last, sorted, and whether it is an
    // ordinary playlist.
    const QStringList& PlaylistTrackIds() const { return playlistTrackIds_; }
    bool OrdinaryPlaylistShown() const { return ordinaryPlaylistShown_; }
    JobRunner& runner() { return runner_; }
    // Why the writers refuse the bound device (core/WriteRefusal.h), learnt
    // when its database is read or, without one, when it is found; empty
    // when they accept it. Start() refuses every job that changes the library.
    const QString& writeRefusal() const { return writeRefusal_; }

    // --- Jobs (nullptr while busy) ---------------------------------------
    // The tree fill of `mode` over the catalogue; with `readPlaylistNamesFirst`
    // the titles of DbPath are read first (a failure unbinds DbPath).
    selectModeThread* FillTree(BrowseMode mode, bool readPlaylistNamesFirst);
    // The song list fill of one tree node.
    ShowSelectSongThread* FillSongList(const QString& nodeText, BrowseMode mode);
    // Binds `dbPath` and reads its titles and tracks (the hidden open command).
    OpenDatabaseJob* OpenDatabase(const QString& dbPath);
    // The backup and restore of the found device's database; nullptr also
    // while no device was found.
    BackupJob* Backup();
    RestoreJob* Restore();
    // Any other job on the library (adding, deleting, copying songs, writing
    // tags): it holds the library as the fills do, and the catalogue it hands
    // back (Job::catalogueAfter) replaces the session's. Takes `job`; false
    // (and `job` deleted) while busy.
    bool Start(Job* job);

signals:
    // Relayed from the device monitor: a find has begun / was dropped.
    void deviceFindStarted();
    void deviceFindDropped();
    // A device is bound at `root`; `dbPath` is empty when it holds no database.
    void deviceBound(const QString& root, const QString& dbPath);
    // The bound device has gone; the catalogue is empty and DbPath unbound.
    void deviceRemoved();
    // Running jobs were cancelled by a change of binding (before
    // deviceBound / deviceRemoved): nothing more comes from them.
    void jobsCancelled();
    // Another program changed the bound database, and the catalogue now holds
    // what the file holds: the views fill again. (The session's own jobs hand
    // back their catalogue themselves and raise no refresh.)
    void catalogueRefreshed();
    // The writers' refusal of the bound device changed (empty: they accept
    // it): once per device opened, not at every read of the same file.
    void writeRefusalChanged(const QString& refusal);

private:
    void onDeviceFound(const QString& root, const QString& dbPath);
    void onDeviceRemoved();
    void cancelJobs();
    // Takes DbBusy for `job`, frees it when the job settles, runs `apply` on
    // the GUI thread before the job's result signals (unless cancelled).
    // Whether a job's success is a commit of the session's own: never, always
    // (a restore), or when it hands back the catalogue it read after its
    // rewrite (Job::catalogueAfter).
    enum class Writes { Nothing, Database, WhenItRereads };
    template <typename JobType, typename Apply>
    JobType* startHolding(JobType* job, Apply apply, Writes writes = Writes::Nothing);
    void clearCatalogue();
    // The database changed under the session: read it again when the library
    // is free (a job that holds it looks again when it settles).
    void refreshAfterOutsideChange();
    void learnWriteRefusal(const QString& refusal);

    device::DeviceMonitor* monitor_ = nullptr;
    JobRunner runner_;
    QPointer<Job> holder_;  // the job that set DbBusy
    std::shared_ptr<const tldb::Catalogue> catalogue_;
    QStringList playlistTrackIds_;
    bool ordinaryPlaylistShown_ = false;
    QString ipodDrive_;
    QString dbPath_;
    QString writeRefusal_;
    DatabaseWatcher* watcher_ = nullptr;
};

}  // namespace tlcore

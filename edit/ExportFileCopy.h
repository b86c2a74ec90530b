#pragma once
// One song's file copied into the chosen folder, all or nothing: the bytes go
// to a new file of a temporary name in that folder, which is synced and then
// renamed to the song's name. A failure or a cancel removes the temporary
// file, so no half-written song ever carries a song's name.
#include <QString>

#include <atomic>
#include <functional>
#include <future>
#include <memory>

namespace tledit {

enum class FileCopyStatus {
    Copied,
    TargetExists,      // not replacing, and the name is taken: nothing written
    Cancelled,         // stopped between two slices; nothing left behind
    SourceUnreadable,  // cannot be opened or read
    TargetUnwritable,  // no new file can be made in the folder
    WriteFailed,       // writing, syncing or renaming failed (a full disk, ...)
};

struct FileCopyResult {
    FileCopyStatus status = FileCopyStatus::Copied;
    int systemError = 0;  // errno of the failing call, 0 when none
    qint64 bytes = 0;     // bytes written to the target
};

struct FileCopyRequest {
    QString source;
    QString target;        // full path; its folder must exist
    bool replace = false;  // replace an existing target, or leave it and report TargetExists
    const std::atomic<bool>* cancel = nullptr;
    // Called after each slice with the bytes that slice copied.
    std::function<void(qint64)> progress;
};

// A copy whose bytes are all in its temporary file, which is being synced on
// a thread of its own, so the next song can be copied meanwhile. Finish waits
// for the sync and renames the file into place; a copy neither finished nor
// abandoned is abandoned when it is destroyed (the temporary file removed).
class PendingFileCopy {
public:
    PendingFileCopy(int fd, QByteArray temporary, QByteArray target, bool replace, qint64 bytes);
    ~PendingFileCopy();
    PendingFileCopy(const PendingFileCopy&) = delete;
    PendingFileCopy& operator=(const PendingFileCopy&) = delete;

    qint64 bytes() const { return bytes_; }
    FileCopyResult Finish();
    void Abandon();

private:
    int fd_;
    QByteArray temporary_;
    QByteArray target_;
    bool replace_;
    qint64 bytes_;
    std::future<int> sync_;  // errno of the fsync, 0 when it succeeded
    bool done_ = false;
};

// The first half of a copy: a result when it ended early (TargetExists,
// Cancelled, a failure), otherwise the pending copy.
struct StartedFileCopy {
    FileCopyResult result;
    std::unique_ptr<PendingFileCopy> pending;
};
StartedFileCopy StartFileCopy(const FileCopyRequest& request);

// Both halves at once.
FileCopyResult CopyFileInto(const FileCopyRequest& request);

// Syncs a folder's entries (the renames), best effort: some file systems
// refuse fsync on folders.
void SyncFolder(const QString& folder);

// The prefix of the temporary files a copy makes (followed by six random
// letters); hidden, so file managers do not show a copy in progress.
inline constexpr char kExportTemporaryPrefix[] = ".tracklark-copy-";

}  // namespace tledit

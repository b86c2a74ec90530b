#pragma once
// The one way this program replaces or creates a file it cares about (the
// database, its backup, a music file copied onto the device): the bytes go to
// a new file beside the target, which is flushed and fsynced, then renamed
// over the target, and the folder is fsynced so the new name survives a pull
// of the cable. On any failure the target is as it was and the new file is
// gone.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

namespace platform {

// The steps of a replacement, in order.
enum class ReplaceStep { Create, Write, Flush, Sync, Rename };
QString ReplaceStepName(ReplaceStep step);

struct ReplaceFailure {
    ReplaceStep step = ReplaceStep::Create;
    QString why;  // the operating system's reason ("No space left on device")
};

struct ReplaceOptions {
    // Refuse (at Rename, "File exists") when the target exists; the check is
    // the kernel's, so of two writers racing for one name only one wins.
    bool keepExisting = false;
    // Called after the new file is synced, just before the rename; a non-empty
    // answer abandons the replacement with that reason (step Rename).
    std::function<QString()> beforeRename;
    // Checked between slices of a copy; set, the copy is abandoned (Write).
    const std::atomic<bool>* cancel = nullptr;
    // Leave the fsync of the new file and its folder to the caller, who syncs
    // the whole file system once with SyncFileSystem before anything relies
    // on the file. A batch of copies then costs one flush instead of two per
    // file. The rename still follows the last byte written.
    bool syncLater = false;
    // Test seam: fail at this step as if the operating system had refused it.
    std::optional<ReplaceStep> failAt;
};

// The temporary files of a replacement are named "<target><kTemporaryInfix>XXXXXX".
inline constexpr char kTemporaryInfix[] = ".tracklark-";

// Replaces (or creates) `target` with `bytes`. The new file takes the mode of
// the file it replaces, else 0644 less the umask.
std::optional<ReplaceFailure> WriteFileAtomically(const QString& target, const QByteArray& bytes,
                                                  const ReplaceOptions& options = {});

// Copies the regular file `source` to `target` the same way, reading it in
// slices. A source that is no regular file (a FIFO, a device, a folder) is
// refused without waiting on it.
std::optional<ReplaceFailure> CopyFileAtomically(const QString& source, const QString& target,
                                                 const ReplaceOptions& options = {});

// Makes every file written so far on the file system holding `path` durable
// (syncfs): the one flush of the copies made with `syncLater`. Returns the
// operating system's reason on failure.
std::optional<QString> SyncFileSystem(const QString& path);

// Removes the temporary files a replacement of `target` left behind when its
// process was killed. Only call it while no other process can be replacing
// `target` (under the device's writer lock). Returns how many were removed.
int RemoveStaleTemporaries(const QString& target);

}  // namespace platform

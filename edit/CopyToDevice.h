#pragma once
// Copying a music file onto the device, checked: a track is entered in the
// database only for a file that arrived whole.
#include <QString>

#include <atomic>

namespace tledit {

// Copies `source` to `target`, never replacing an existing file. The bytes go
// to a temporary file beside the target that is renamed into place, so a copy
// that fails (the source vanished or cannot be read, the device is full, an
// input/output error) leaves nothing behind. A copy whose size differs from
// `expectedSize` (the source's size when the batch measured it: the source
// changed meanwhile) is removed as well. True when the target now holds the
// whole file.
// The copy goes through the one atomic replacement (platform/AtomicReplace.h);
// only a regular source file is read. It is not synced here: the caller syncs
// the device (platform::SyncFileSystem) before a database names the file.
// `cancel`, when set, abandons the copy between slices.
bool CopyMusicFileToDevice(const QString& source, const QString& target, qint64 expectedSize,
                           const std::atomic<bool>* cancel = nullptr);

}  // namespace tledit

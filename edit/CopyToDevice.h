#pragma once
// Copying a music file onto the device, checked: a track is entered in the
// database only for a file that arrived whole.
#include <QString>

namespace tledit {

// Copies `source` to `target`, never replacing an existing file. The bytes go
// to a temporary file beside the target that is renamed into place, so a copy
// that fails (the source vanished or cannot be read, the device is full, an
// input/output error) leaves nothing behind. A copy whose size differs from
// `expectedSize` (the source's size when the batch measured it: the source
// changed meanwhile) is removed as well. True when the target now holds the
// whole file.
bool CopyMusicFileToDevice(const QString& source, const QString& target, qint64 expectedSize);

}  // namespace tledit

/*
 * Copies one music file onto the device with an atomic replacement that never overwrites an
 * existing file, and accepts the copy only when its size matches the expected one.
 */
#include "edit/CopyToDevice.h"

#include "platform/AtomicReplace.h"

#include <QFile>
#include <QFileInfo>

namespace tledit {

bool CopyMusicFileToDevice(const QString& source, const QString& target, qint64 expectedSize,
                           const std::atomic<bool>* cancel) {
    platform::ReplaceOptions options;
    options.keepExisting = true;
    options.cancel = cancel;
    options.syncLater = true;  // the batch syncs once before its commit
    if (platform::CopyFileAtomically(source, target, options)) return false;
    if (QFileInfo(target).size() == expectedSize) return true;
    // A size mismatch removes the finished copy as well.
    QFile::remove(target);
    return false;
}

}  // namespace tledit

/*
 * Reports a drive's free and total bytes, each from its own statvfs call, and returns -1 when the
 * folder name is empty or statvfs fails.
 */
#include "platform/DiskSpaceKludge.h"

#include <QFile>

#include <sys/statvfs.h>
#include <optional>

namespace platform {

namespace {

std::optional<struct statvfs> measure(const QString& rootFolder) {
    if (rootFolder.isEmpty()) return std::nullopt;
    struct statvfs info {};
    const QByteArray path = QFile::encodeName(rootFolder);
    // Both sizes are block counts times f_frsize, so a zero fragment size is treated as a failure
    // instead of being reported as an empty drive.
    if (::statvfs(path.constData(), &info) != 0 || info.f_frsize == 0) return std::nullopt;
    return info;
}

}  // namespace

int64_t DriveFreeBytes(const QString& rootFolder) {
    const auto info = measure(rootFolder);
    if (!info) return -1;
    // f_bavail: the blocks this user may fill, as the free space the user gets.
    return static_cast<int64_t>(info->f_bavail) * static_cast<int64_t>(info->f_frsize);
}

int64_t DriveTotalBytes(const QString& rootFolder) {
    const auto info = measure(rootFolder);
    if (!info) return -1;
    return static_cast<int64_t>(info->f_blocks) * static_cast<int64_t>(info->f_frsize);
}

}  // namespace platform

#pragma once
#include <QString>
#include <cstdint>

namespace platform {

// Free and total bytes of the volume that holds `rootFolder`; -1 when the
// volume cannot be measured (missing folder, unsupported file system).
// Free bytes are those available to this user.
int64_t DriveFreeBytes(const QString& rootFolder);
int64_t DriveTotalBytes(const QString& rootFolder);

}  // namespace platform

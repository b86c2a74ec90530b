#pragma once
#include <QString>

namespace platform {

// The temporary folder ($TMPDIR or /tmp), ending in '/'.
QString TempDir();

// Copies a file. With `failIfExists` an existing target is left alone and the
// copy fails; otherwise it is replaced. The target is complete or absent: the
// bytes go to a temporary file beside it first. True on success.
bool CopyFileTo(const QString& source, const QString& target, bool failIfExists);

}  // namespace platform

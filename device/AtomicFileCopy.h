#pragma once
#include "db/DbError.h"

#include <QString>

namespace device {

// Copies the file `source` over `target` through the engine.s atomic
// (platform/AtomicReplace.h): a temporary file beside the target, synced, then
// renamed over it.
// The target is the old file or the complete copy, never a part, also when
// the device is unplugged meanwhile. Fails (an Io status naming the file) when
// `source` cannot be read or the target cannot be written; the target is then
// unchanged.
tldb::DbStatus CopyFileAtomically(const QString& source, const QString& target);

}  // namespace device

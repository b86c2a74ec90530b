#pragma once
// The frame of every writer: load the database for writing (checksummed ones
// are refused), edit it in memory, and commit it in one atomic replacement
// only when the edit changed something. The file on the device is then either
// the old one or the complete new one; when nothing matched it is not even
// rewritten.
#include "db/DbEditBuffer.h"
#include "db/DbError.h"

#include <QString>

#include <functional>

namespace tledit {

// `edit` returns true when it changed the buffer. Any DbError (also from the
// edit or the commit) comes back as the status; the file is then unchanged.
// `checkInputs`, when given, runs first: it throws DbError::InvalidArgument for
// unusable arguments before the file is even read.
tldb::DbStatus RewriteDatabase(const QString& dbFile,
                               const std::function<bool(tldb::DbEditBuffer&)>& edit,
                               const std::function<void()>& checkInputs = {});

}  // namespace tledit

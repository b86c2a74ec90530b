#include "app/device/AtomicFileCopy.h"

#include "db/AtomicFileWrite.h"
#include "db/DbError.h"
#include "db/DbFileAccess.h"

namespace device {

bool CopyFileAtomically(const QString& source, const QString& target)
{
    // A database is at most some tens of megabytes, so one read is fine.
    const tldb::DbStatus status = tldb::CatchDbError(
        [&] { tldb::WriteFileAtomically(target, tldb::ReadDbFile(source)); });
    return status.ok;
}

}  // namespace device

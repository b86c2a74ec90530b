#include "device/AtomicFileCopy.h"

#include "db/AtomicFileWrite.h"

namespace device {

tldb::DbStatus CopyFileAtomically(const QString& source, const QString& target) {
    // Read in slices of a megabyte: one read() of tens of megabytes stalled
    // the GUI thread some 80 ms for a 60 MB database (measured).
    return tldb::CatchDbError([&] { tldb::CopyFileAtomically(source, target); });
}

}  // namespace device

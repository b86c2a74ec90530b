#include "device/AtomicFileCopy.h"

#include "platform/AtomicReplace.h"

namespace device {

tldb::DbStatus CopyFileAtomically(const QString& source, const QString& target) {
    // Read in slices of a megabyte: one read() of tens of megabytes stalled
    // the GUI thread some 80 ms for a 60 MB database (measured).
    return tldb::CatchDbError([&] {
        if (const auto failure = platform::CopyFileAtomically(source, target)) {
            throw tldb::DbError::Io(
                target, QStringLiteral("cannot copy %1 (%2): %3")
                            .arg(source, platform::ReplaceStepName(failure->step), failure->why));
        }
    });
}

}  // namespace device

#include "db/AtomicFileWrite.h"

#include "db/DbError.h"

#include <atomic>

namespace tldb {
namespace {

constexpr int kNoInjectedFailure = -1;
std::atomic<int> injectedFailure{kNoInjectedFailure};

}  // namespace

void WriteFileAtomically(const QString& path, const QByteArray& bytes,
                         const platform::ReplaceOptions& options) {
    platform::ReplaceOptions withSeam = options;
    if (const int step = injectedFailure.load(); step != kNoInjectedFailure)
        withSeam.failAt = static_cast<CommitStep>(step);
    if (const auto failure = platform::WriteFileAtomically(path, bytes, withSeam)) {
        throw DbError::Io(path, QStringLiteral("cannot replace the file (%1): %2")
                                    .arg(CommitStepName(failure->step), failure->why));
    }
}

ScopedCommitFailure::ScopedCommitFailure(CommitStep step) {
    injectedFailure.store(static_cast<int>(step));
}

ScopedCommitFailure::~ScopedCommitFailure() {
    injectedFailure.store(kNoInjectedFailure);
}

}  // namespace tldb

/*
 * Wraps the platform's atomic replace for the database layer. Each call passes its options through
 * WithSeam, which lets a live ScopedCommitFailure force a failure at one step. ThrowIfFailed turns
 * any reported failure into DbError::Io naming the target path.
 */
#include "db/AtomicFileWrite.h"

#include "db/DbError.h"

#include <atomic>

namespace tldb {
namespace {

constexpr int kNoInjectedFailure = -1;
// Holds the forced step as an int, with -1 meaning none; it is atomic, so a load never sees a
// half-written value.
std::atomic<int> injectedFailure{kNoInjectedFailure};

platform::ReplaceOptions WithSeam(const platform::ReplaceOptions& options) {
    platform::ReplaceOptions withSeam = options;
    // An injected step replaces any failAt the caller set.
    if (const int step = injectedFailure.load(); step != kNoInjectedFailure)
        withSeam.failAt = static_cast<CommitStep>(step);
    return withSeam;
}

void ThrowIfFailed(const QString& path, const std::optional<platform::ReplaceFailure>& failure) {
    if (!failure) return;
    throw DbError::Io(path, QStringLiteral("cannot replace the file (%1): %2")
                                .arg(CommitStepName(failure->step), failure->why));
}

}  // namespace

void WriteFileAtomically(const QString& path, const QByteArray& bytes,
                         const platform::ReplaceOptions& options) {
    ThrowIfFailed(path, platform::WriteFileAtomically(path, bytes, WithSeam(options)));
}

void CopyFileAtomically(const QString& source, const QString& target) {
    ThrowIfFailed(target, platform::CopyFileAtomically(source, target, WithSeam({})));
}

ScopedCommitFailure::ScopedCommitFailure(CommitStep step) {
    injectedFailure.store(static_cast<int>(step));
}

// Destruction clears the seam unconditionally, so nesting two of these ends both at the first
// destructor.
ScopedCommitFailure::~ScopedCommitFailure() {
    injectedFailure.store(kNoInjectedFailure);
}

}  // namespace tldb

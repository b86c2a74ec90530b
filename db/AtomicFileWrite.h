#pragma once
// The database engine's face of the one atomic replacement
// (platform/AtomicReplace.h): failures become DbError::Io naming the file, the
// step and the operating system's reason.
#include "platform/AtomicReplace.h"

#include <QByteArray>
#include <QString>

namespace tldb {

using CommitStep = platform::ReplaceStep;
inline QString CommitStepName(CommitStep step) {
    return platform::ReplaceStepName(step);
}

// Replaces `path` with `bytes`, all or nothing: written beside, fsynced,
// renamed over `path`, folder fsynced. On any failure the old file stays as it
// was, the temporary file is removed and DbError::Io is thrown
// ("cannot replace the file (write): No space left on device").
void WriteFileAtomically(const QString& path, const QByteArray& bytes,
                         const platform::ReplaceOptions& options = {});

// Copies the regular file `source` over `target` the same way (a database
// backup or restore), reading it in slices. Throws DbError::Io.
void CopyFileAtomically(const QString& source, const QString& target);

// Test seam: while an object of this class lives, WriteFileAtomically fails at
// `step` as if the operating system had refused it (music file copies are not
// affected). Not for concurrent use.
class ScopedCommitFailure {
public:
    explicit ScopedCommitFailure(CommitStep step);
    ~ScopedCommitFailure();
    ScopedCommitFailure(const ScopedCommitFailure&) = delete;
    ScopedCommitFailure& operator=(const ScopedCommitFailure&) = delete;
};

}  // namespace tldb

#pragma once
#include <QByteArray>
#include <QString>

namespace tldb {

// The steps of an atomic replacement, in order.
enum class CommitStep { Create, Write, Flush, Sync, Rename };

// Replaces `path` with `bytes`, all or nothing: the bytes go to a new file
// beside it (same folder, a temporary name), which is flushed, fsync'ed and
// renamed over `path`; then the folder is fsync'ed. On any failure the old file
// stays as it was, the temporary file is removed and DbError::Io is thrown.
// The new file takes the old file's permissions.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Test seam: while an object of this class lives, WriteFileAtomically fails at
// `step` as if the operating system had refused it. Not for concurrent use.
class ScopedCommitFailure {
public:
    explicit ScopedCommitFailure(CommitStep step);
    ~ScopedCommitFailure();
    ScopedCommitFailure(const ScopedCommitFailure&) = delete;
    ScopedCommitFailure& operator=(const ScopedCommitFailure&) = delete;
};

QString CommitStepName(CommitStep step);

}  // namespace tldb

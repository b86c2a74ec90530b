#include "db/AtomicFileWrite.h"

#include "db/DbError.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace tldb {
namespace {

constexpr int kNoInjectedFailure = -1;
std::atomic<int> injectedFailure{kNoInjectedFailure};

bool Injected(CommitStep step) {
    return injectedFailure.load() == static_cast<int>(step);
}

[[noreturn]] void Fail(const QString& path, CommitStep step, const QString& why) {
    throw DbError::Io(
        path, QStringLiteral("cannot replace the file (%1): %2").arg(CommitStepName(step), why));
}

QString ErrnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Creates a new, empty file beside `path` under a name no other file has.
int CreateTemporaryBeside(const QString& path, QByteArray& tempName) {
    tempName = QFile::encodeName(path) + ".tracklark-XXXXXX";
    if (Injected(CommitStep::Create)) {
        errno = EACCES;  // as if the folder were read-only
        return -1;
    }
    return ::mkstemp(tempName.data());
}

// The folder entry of the rename must reach the device too: some people pull
// the device out as soon as the program says it is done.
void SyncFolderOf(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: some file systems refuse fsync on folders
    ::close(fd);
}

}  // namespace

QString CommitStepName(CommitStep step) {
    switch (step) {
        case CommitStep::Create:
            return QStringLiteral("create");
        case CommitStep::Write:
            return QStringLiteral("write");
        case CommitStep::Flush:
            return QStringLiteral("flush");
        case CommitStep::Sync:
            return QStringLiteral("sync");
        case CommitStep::Rename:
            return QStringLiteral("rename");
    }
    return QStringLiteral("unknown");
}

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    const QByteArray target = QFile::encodeName(path);
    QByteArray tempName;
    const int fd = CreateTemporaryBeside(path, tempName);
    if (fd < 0) Fail(path, CommitStep::Create, ErrnoText());
    // mkstemp makes the file private; the new database keeps the old one's mode.
    struct stat old {};
    if (::stat(target.constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

    QFile file;
    auto abandon = [&](CommitStep step, const QString& why) {
        file.close();
        ::unlink(tempName.constData());
        Fail(path, step, why);
    };
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(tempName.constData());
        Fail(path, CommitStep::Create, file.errorString());
    }
    if (Injected(CommitStep::Write)) abandon(CommitStep::Write, QStringLiteral("injected failure"));
    if (file.write(bytes) != bytes.size()) abandon(CommitStep::Write, file.errorString());
    if (Injected(CommitStep::Flush)) abandon(CommitStep::Flush, QStringLiteral("injected failure"));
    if (!file.flush()) abandon(CommitStep::Flush, file.errorString());
    if (Injected(CommitStep::Sync)) abandon(CommitStep::Sync, QStringLiteral("injected failure"));
    if (::fsync(file.handle()) < 0) abandon(CommitStep::Sync, ErrnoText());
    file.close();
    if (Injected(CommitStep::Rename)) {
        ::unlink(tempName.constData());
        Fail(path, CommitStep::Rename, QStringLiteral("injected failure"));
    }
    if (::rename(tempName.constData(), target.constData()) < 0) {
        const QString why = ErrnoText();
        ::unlink(tempName.constData());
        Fail(path, CommitStep::Rename, why);
    }
    SyncFolderOf(path);
}

ScopedCommitFailure::ScopedCommitFailure(CommitStep step) {
    injectedFailure.store(static_cast<int>(step));
}
ScopedCommitFailure::~ScopedCommitFailure() {
    injectedFailure.store(kNoInjectedFailure);
}

}  // namespace tldb

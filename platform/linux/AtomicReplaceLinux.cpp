#include "platform/AtomicReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

QString ErrnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// mkstemp's six random letters.
constexpr int kTemporaryLetters = 6;

// Reads slices of a megabyte: a copy then never holds a whole music file in
// memory, and a cancel is seen within one slice.
constexpr qint64 kSliceBytes = qint64(1) << 20;

// Where the bytes of the new file come from; returns an error text or empty.
using Fill = std::function<QString(int fd)>;

QString WriteAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, std::size_t(std::min(size, kSliceBytes)));
        if (done < 0) {
            if (errno == EINTR) continue;
            return ErrnoText(errno);
        }
        data += done;
        size -= done;
    }
    return {};
}

// The temporary file beside `target`, private until it is renamed.
struct Temporary {
    QByteArray name;
    int fd = -1;
};

std::optional<ReplaceFailure> Abandon(Temporary& temporary, ReplaceStep step, const QString& why) {
    if (temporary.fd >= 0) ::close(temporary.fd);
    temporary.fd = -1;
    ::unlink(temporary.name.constData());
    return ReplaceFailure{step, why};
}

// The folder entry of the rename must reach the device too: some people pull
// the device out as soon as the program says it is done.
void SyncFolderOf(const QByteArray& target) {
    const QByteArray folder =
        QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: some file systems refuse fsync on folders
    ::close(fd);
}

bool MoveIntoPlace(const QByteArray& from, const QByteArray& to, bool keepExisting) {
    const unsigned flags = keepExisting ? RENAME_NOREPLACE : 0;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), flags) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // Some file systems (FUSE ones among them) lack the no-replace rename;
    // there the check before the rename has to do.
    if (keepExisting && ::access(to.constData(), F_OK) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

mode_t NewFileMode(const QByteArray& target, std::optional<mode_t> sourceMode) {
    struct stat old {};
    if (::stat(target.constData(), &old) == 0) return old.st_mode & 07777;
    if (sourceMode) return *sourceMode & 0777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::optional<ReplaceFailure> Replace(const QString& path, const Fill& fill, mode_t mode,
                                      const ReplaceOptions& options) {
    const auto Injected = [&](ReplaceStep step) { return options.failAt == step; };
    const QByteArray target = QFile::encodeName(path);
    Temporary temporary{target + kTemporaryInfix + QByteArray(kTemporaryLetters, 'X')};
    if (Injected(ReplaceStep::Create))
        return ReplaceFailure{ReplaceStep::Create, ErrnoText(EACCES)};
    temporary.fd = ::mkostemp(temporary.name.data(), O_CLOEXEC);
    if (temporary.fd < 0) return ReplaceFailure{ReplaceStep::Create, ErrnoText(errno)};
    ::fchmod(temporary.fd, mode);  // mkstemp makes the file private

    if (Injected(ReplaceStep::Write))
        return Abandon(temporary, ReplaceStep::Write, QStringLiteral("injected failure"));
    if (const QString why = fill(temporary.fd); !why.isEmpty())
        return Abandon(temporary, ReplaceStep::Write, why);
    // Unbuffered writes: nothing waits in user space, so Flush has nothing to
    // do but stays a step of its own for the failure seam.
    if (Injected(ReplaceStep::Flush))
        return Abandon(temporary, ReplaceStep::Flush, QStringLiteral("injected failure"));
    if (Injected(ReplaceStep::Sync))
        return Abandon(temporary, ReplaceStep::Sync, QStringLiteral("injected failure"));
    if (!options.syncLater && ::fsync(temporary.fd) < 0)
        return Abandon(temporary, ReplaceStep::Sync, ErrnoText(errno));
    if (::close(temporary.fd) < 0) {
        temporary.fd = -1;
        return Abandon(temporary, ReplaceStep::Sync, ErrnoText(errno));
    }
    temporary.fd = -1;
    if (Injected(ReplaceStep::Rename))
        return Abandon(temporary, ReplaceStep::Rename, QStringLiteral("injected failure"));
    if (options.beforeRename) {
        if (const QString why = options.beforeRename(); !why.isEmpty())
            return Abandon(temporary, ReplaceStep::Rename, why);
    }
    if (!MoveIntoPlace(temporary.name, target, options.keepExisting))
        return Abandon(temporary, ReplaceStep::Rename, ErrnoText(errno));
    if (!options.syncLater) SyncFolderOf(target);
    return std::nullopt;
}

}  // namespace

QString ReplaceStepName(ReplaceStep step) {
    switch (step) {
        case ReplaceStep::Create:
            return QStringLiteral("create");
        case ReplaceStep::Write:
            return QStringLiteral("write");
        case ReplaceStep::Flush:
            return QStringLiteral("flush");
        case ReplaceStep::Sync:
            return QStringLiteral("sync");
        case ReplaceStep::Rename:
            return QStringLiteral("rename");
    }
    return QStringLiteral("unknown");
}

std::optional<ReplaceFailure> WriteFileAtomically(const QString& target, const QByteArray& bytes,
                                                  const ReplaceOptions& options) {
    const Fill fill = [&](int fd) { return WriteAll(fd, bytes.constData(), bytes.size()); };
    return Replace(target, fill, NewFileMode(QFile::encodeName(target), std::nullopt), options);
}

std::optional<ReplaceFailure> CopyFileAtomically(const QString& source, const QString& target,
                                                 const ReplaceOptions& options) {
    const QByteArray sourceName = QFile::encodeName(source);
    // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
    const int in = ::open(sourceName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        return ReplaceFailure{ReplaceStep::Create,
                              QStringLiteral("cannot open %1: %2").arg(source, ErrnoText(errno))};
    }
    struct stat info {};
    if (::fstat(in, &info) < 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        return ReplaceFailure{ReplaceStep::Create,
                              QStringLiteral("%1 is not a regular file").arg(source)};
    }
    const Fill fill = [&](int out) -> QString {
        QByteArray slice(kSliceBytes, Qt::Uninitialized);
        for (;;) {
            if (options.cancel && options.cancel->load()) return QStringLiteral("cancelled");
            const ssize_t got = ::read(in, slice.data(), std::size_t(slice.size()));
            if (got < 0) {
                if (errno == EINTR) continue;
                return QStringLiteral("reading %1: %2").arg(source, ErrnoText(errno));
            }
            if (got == 0) return {};
            if (QString why = WriteAll(out, slice.constData(), got); !why.isEmpty()) return why;
        }
    };
    auto failure =
        Replace(target, fill, NewFileMode(QFile::encodeName(target), info.st_mode), options);
    ::close(in);
    return failure;
}

std::optional<QString> SyncFileSystem(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ErrnoText(errno);
    const int synced = ::syncfs(fd);
    const int error = errno;
    ::close(fd);
    if (synced < 0) return ErrnoText(error);
    return std::nullopt;
}

int RemoveStaleTemporaries(const QString& target) {
    const QFileInfo info(target);
    const QString prefix = info.fileName() + QLatin1String(kTemporaryInfix);
    const QDir folder = info.absoluteDir();
    int removed = 0;
    const QStringList names =
        folder.entryList({prefix + QStringLiteral("*")},
                         QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString& name : names) {
        if (!name.startsWith(prefix) || name.size() != prefix.size() + kTemporaryLetters) continue;
        if (QFile::remove(folder.filePath(name))) ++removed;
    }
    return removed;
}

}  // namespace platform

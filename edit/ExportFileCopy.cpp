#include "edit/ExportFileCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <future>
#include <vector>

namespace tledit {
namespace {

// Large enough that a song takes one or two kernel copies, small enough that
// Cancel and the progress bar answer within a few milliseconds.
constexpr size_t kSliceBytes = size_t(8) << 20;
constexpr size_t kReadBufferBytes = size_t(1) << 20;
constexpr int kTemporaryNameDraws = 100;

class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

FileCopyResult Failed(FileCopyStatus status, int systemError, qint64 bytes = 0) {
    return {status, systemError, bytes};
}

QByteArray RandomLetters(int count) {
    QByteArray letters(count, 'a');
    for (char& letter : letters)
        letter = char('a' + QRandomGenerator::global()->bounded(26));
    return letters;
}

// A new file of an unused temporary name in `folder`, readable as the user's
// umask allows (unlike mkstemp's private mode): the copy keeps that mode.
int CreateTemporaryIn(const QByteArray& folder, QByteArray& name) {
    for (int draw = 0; draw < kTemporaryNameDraws; ++draw) {
        name = folder + '/' + kExportTemporaryPrefix + RandomLetters(6);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

// The kernel may refuse to copy between these two files; read and write then do.
bool KernelCopyUnavailable(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
           error == EPERM || error == EBADF;
}

// Copies `in` to `out` slice by slice, in the kernel where it can (as cp
// does), checking for a cancel before each slice.
FileCopyResult CopyContents(int in, int out, const FileCopyRequest& request) {
    FileCopyResult result;
    bool kernelCopy = true;
    std::vector<char> buffer;
    for (;;) {
        if (request.cancel && request.cancel->load(std::memory_order_relaxed))
            return Failed(FileCopyStatus::Cancelled, 0, result.bytes);
        ssize_t copied = 0;
        if (kernelCopy) {
            copied = ::copy_file_range(in, nullptr, out, nullptr, kSliceBytes, 0);
            // 0 can also come early from files whose size the kernel does not
            // know; read() tells the true end.
            if (copied == 0 || (copied < 0 && KernelCopyUnavailable(errno))) {
                kernelCopy = false;
                continue;
            }
            if (copied < 0 && errno == EINTR) continue;
            if (copied < 0) return Failed(FileCopyStatus::WriteFailed, errno, result.bytes);
        } else {
            if (buffer.empty()) buffer.resize(kReadBufferBytes);
            copied = ::read(in, buffer.data(), buffer.size());
            if (copied < 0 && errno == EINTR) continue;
            if (copied < 0) return Failed(FileCopyStatus::SourceUnreadable, errno, result.bytes);
            if (copied == 0) return result;
            if (!WriteAll(out, buffer.data(), size_t(copied)))
                return Failed(FileCopyStatus::WriteFailed, errno, result.bytes);
        }
        result.bytes += copied;
        if (request.progress) request.progress(copied);
    }
}

bool Exists(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

// Renames the finished copy to its name; without `replace` an existing file
// of that name is never replaced, also one that appeared during the copy.
int MoveIntoPlace(const QByteArray& from, const QByteArray& to, bool replace) {
    if (replace) return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without the no-replace rename (some FUSE ones): a link
    // fails on an existing name atomically; FAT has no links, so the check
    // just before the rename has to do there.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    if (Exists(to)) return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

}  // namespace

PendingFileCopy::PendingFileCopy(int fd, QByteArray temporary, QByteArray target, bool replace,
                                 qint64 bytes)
    : fd_(fd),
      temporary_(std::move(temporary)),
      target_(std::move(target)),
      replace_(replace),
      bytes_(bytes),
      // The wait for the disk overlaps the copy of the next song into the
      // page cache; one after the other, a thousand songs took 1.3 times
      // as long as cp and a sync.
      sync_(std::async(std::launch::async, [fd] { return ::fsync(fd) == 0 ? 0 : errno; })) {}

PendingFileCopy::~PendingFileCopy() {
    if (!done_) Abandon();
}

FileCopyResult PendingFileCopy::Finish() {
    done_ = true;
    int error = sync_.get();
    if (::close(fd_) != 0 && error == 0) error = errno;
    if (error == 0) {
        error = MoveIntoPlace(temporary_, target_, replace_);
        if (error == 0) return {FileCopyStatus::Copied, 0, bytes_};
        if (error == EEXIST) {
            ::unlink(temporary_.constData());
            return Failed(FileCopyStatus::TargetExists, EEXIST);
        }
    }
    ::unlink(temporary_.constData());
    return Failed(FileCopyStatus::WriteFailed, error);
}

void PendingFileCopy::Abandon() {
    done_ = true;
    sync_.wait();
    ::close(fd_);
    ::unlink(temporary_.constData());
}

StartedFileCopy StartFileCopy(const FileCopyRequest& request) {
    QByteArray target = QFile::encodeName(request.target);
    if (!request.replace && Exists(target))
        return {Failed(FileCopyStatus::TargetExists, EEXIST), {}};

    // O_NONBLOCK: a FIFO put where a song should be must not hang the copy.
    FileHandle in(
        ::open(QFile::encodeName(request.source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!in.valid()) return {Failed(FileCopyStatus::SourceUnreadable, errno), {}};
    struct stat info {};
    if (::fstat(in.get(), &info) != 0) return {Failed(FileCopyStatus::SourceUnreadable, errno), {}};
    if (!S_ISREG(info.st_mode)) return {Failed(FileCopyStatus::SourceUnreadable, EINVAL), {}};
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    QByteArray temporary;
    const int out =
        CreateTemporaryIn(QFile::encodeName(QFileInfo(request.target).absolutePath()), temporary);
    if (out < 0) return {Failed(FileCopyStatus::TargetUnwritable, errno), {}};

    const FileCopyResult copied = CopyContents(in.get(), out, request);
    if (copied.status != FileCopyStatus::Copied) {
        ::close(out);
        ::unlink(temporary.constData());
        return {copied, {}};
    }
    return {copied, std::make_unique<PendingFileCopy>(out, std::move(temporary), std::move(target),
                                                      request.replace, copied.bytes)};
}

FileCopyResult CopyFileInto(const FileCopyRequest& request) {
    StartedFileCopy started = StartFileCopy(request);
    return started.pending ? started.pending->Finish() : started.result;
}

void SyncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace tledit

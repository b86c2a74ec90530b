/*
 * Reads a whole database file into memory in one pass: for the editors as a QByteArray with spare
 * capacity, for the readers as a malloc'd or huge-page-aligned buffer. Both paths go through an
 * OpenDbFile, which opens without blocking, refuses anything but a regular file or one larger than
 * kMaxDatabaseBytes, records the file's identity from fstat, and closes its descriptor when it
 * goes out of scope. ReadExactly then loops until the size fstat reported has arrived.
 * IdentityOfFile stats the path afresh, so a caller can compare it with the identity recorded at
 * read time.
 */
#include "db/DbFileAccess.h"

#include "db/DbError.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tldb {
namespace {

// 2 MiB; buffers at least this large are aligned to it and rounded up to a multiple of it.
constexpr qint64 kHugePage = qint64(2) << 20;

QString ErrnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

FileIdentity IdentityOf(const struct stat& info) {
    // The modification time becomes one nanosecond count, for example 5 s and 7 ns give
    // 5000000007.
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                        qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// An open database file; closed when it goes.
class OpenDbFile {
public:
    explicit OpenDbFile(const QString& path) : path_(path) {
        // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0)
            throw DbError::Io(path, QStringLiteral("cannot open for reading: %1").arg(ErrnoText()));
        struct stat info {};
        if (::fstat(fd_, &info) < 0)
            throw DbError::Io(path, QStringLiteral("cannot read: %1").arg(ErrnoText()));
        // Checked through the open descriptor, so the file checked is the file that will be read.
        if (!S_ISREG(info.st_mode))
            throw DbError::Io(path, QStringLiteral("not a regular file; nothing read"));
        identity_ = IdentityOf(info);
        // Rejected before any buffer is allocated, and reported as damage at offset 0.
        if (identity_.size > kMaxDatabaseBytes) {
            throw DbError::Damaged(0, QStringLiteral("the file is %1 bytes, more than a database "
                                                     "can be")
                                          .arg(identity_.size));
        }
    }
    ~OpenDbFile() { ::close(fd_); }
    OpenDbFile(const OpenDbFile&) = delete;
    OpenDbFile& operator=(const OpenDbFile&) = delete;

    qint64 Size() const { return identity_.size; }
    const FileIdentity& Identity() const { return identity_; }

    void ReadExactly(char* into, qint64 size) const {
        qint64 done = 0;
        while (done < size) {
            // read may return fewer bytes than asked, so the loop continues from where the last
            // read stopped.
            const ssize_t got = ::read(fd_, into + done, std::size_t(size - done));
            // Interrupted by a signal: retry the same read.
            if (got < 0 && errno == EINTR) continue;
            // Zero means end of file before the size fstat gave, so the file shrank since it was
            // opened.
            if (got <= 0) {
                throw DbError::Io(
                    path_, QStringLiteral("short read: %1 of %2 bytes (%3)")
                               .arg(done)
                               .arg(size)
                               .arg(got < 0 ? ErrnoText() : QStringLiteral("the file shrank")));
            }
            done += got;
        }
    }

private:
    QString path_;
    int fd_ = -1;
    FileIdentity identity_;
};

}  // namespace

std::optional<FileIdentity> IdentityOfFile(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) < 0) return std::nullopt;
    return IdentityOf(info);
}

QByteArray ReadDbFile(const QString& dbFile, FileIdentity* identity) {
    // The descriptor closes when file leaves scope, also when ReadExactly throws.
    const OpenDbFile file(dbFile);
    // Room to grow: an edit that inserts bytes then moves the tail within the
    // buffer instead of copying the whole database to a larger one.
    QByteArray bytes;
    // The spare room is the larger of 64 KiB and a sixteenth of the file: 16 MiB reserves 1 MiB
    // extra, 100 KiB reserves 64 KiB extra.
    bytes.reserve(file.Size() + std::max<qint64>(qint64(64) << 10, file.Size() / 16));
    bytes.resize(file.Size());
    file.ReadExactly(bytes.data(), bytes.size());
    if (identity) *identity = file.Identity();
    return bytes;
}

void DbFileBytes::Free::operator()(char* data) const {
    // free releases both the malloc and the aligned_alloc buffers that Read creates.
    std::free(data);
}

DbFileBytes DbFileBytes::Read(const QString& dbFile) {
    const OpenDbFile file(dbFile);
    DbFileBytes bytes;
    bytes.size_ = file.Size();
    // An empty file still gets a 1-byte allocation, so a null pointer always means allocation
    // failed.
    if (bytes.size_ < kHugePage) {
        bytes.data_.reset(static_cast<char*>(
            std::malloc(static_cast<std::size_t>(std::max<qint64>(bytes.size_, 1)))));
    } else {
        // aligned_alloc takes a size that is a multiple of the alignment: a 5 MiB file gets 6 MiB.
        const qint64 capacity = (bytes.size_ + kHugePage - 1) / kHugePage * kHugePage;
        bytes.data_.reset(
            static_cast<char*>(std::aligned_alloc(kHugePage, static_cast<std::size_t>(capacity))));
        if (bytes.data_)
            ::madvise(bytes.data_.get(), static_cast<std::size_t>(capacity),
                      MADV_HUGEPAGE);  // a hint only
    }
    // CatchDbError turns this into an Io status reading "out of memory".
    if (!bytes.data_) throw std::bad_alloc();
    file.ReadExactly(bytes.data_.get(), bytes.size_);
    return bytes;
}

}  // namespace tldb

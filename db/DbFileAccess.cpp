#include "db/DbFileAccess.h"

#include "db/DbError.h"

#include <QFile>

#include <sys/mman.h>
#include <algorithm>
#include <cstdlib>
#include <new>

namespace tldb {
namespace {

constexpr qint64 kHugePage = qint64(2) << 20;

void OpenForReading(QFile& file) {
    // Unbuffered: the one read goes straight into the caller's memory.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        throw DbError::Io(file.fileName(),
                          QStringLiteral("cannot open for reading: %1").arg(file.errorString()));
    }
    if (file.size() > kMaxDatabaseBytes) {
        throw DbError::Damaged(
            0,
            QStringLiteral("the file is %1 bytes, more than a database can be").arg(file.size()));
    }
}

void ReadExactly(QFile& file, char* into, qint64 size) {
    const qint64 got = size == 0 ? 0 : file.read(into, size);
    if (got != size) {
        throw DbError::Io(file.fileName(), QStringLiteral("short read: %1 of %2 bytes (%3)")
                                               .arg(got)
                                               .arg(size)
                                               .arg(file.errorString()));
    }
}

}  // namespace

QByteArray ReadDbFile(const QString& dbFile) {
    QFile file(dbFile);
    OpenForReading(file);
    // Room to grow: an edit that inserts bytes then moves the tail within the
    // buffer instead of copying the whole database to a larger one.
    QByteArray bytes;
    bytes.reserve(file.size() + std::max<qint64>(qint64(64) << 10, file.size() / 16));
    bytes.resize(file.size());
    ReadExactly(file, bytes.data(), bytes.size());
    return bytes;
}

void DbFileBytes::Free::operator()(char* data) const {
    std::free(data);
}

DbFileBytes DbFileBytes::Read(const QString& dbFile) {
    QFile file(dbFile);
    OpenForReading(file);
    DbFileBytes bytes;
    bytes.size_ = file.size();
    if (bytes.size_ < kHugePage) {
        bytes.data_.reset(static_cast<char*>(
            std::malloc(static_cast<std::size_t>(std::max<qint64>(bytes.size_, 1)))));
    } else {
        const qint64 capacity = (bytes.size_ + kHugePage - 1) / kHugePage * kHugePage;
        bytes.data_.reset(
            static_cast<char*>(std::aligned_alloc(kHugePage, static_cast<std::size_t>(capacity))));
        if (bytes.data_)
            ::madvise(bytes.data_.get(), static_cast<std::size_t>(capacity),
                      MADV_HUGEPAGE);  // a hint only
    }
    if (!bytes.data_) throw std::bad_alloc();
    ReadExactly(file, bytes.data_.get(), bytes.size_);
    return bytes;
}

}  // namespace tldb

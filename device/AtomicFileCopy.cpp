#include "device/AtomicFileCopy.h"

#include "db/AtomicFileWrite.h"
#include "db/DbError.h"
#include "db/DbFileAccess.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <optional>

namespace device {

namespace {

// One read() of tens of megabytes into fresh memory stalls the process's
// other threads for as long as it runs (the GUI thread some 80 ms for a 60 MB
// database, measured); in slices of a megabyte each stall stays short.
constexpr qint64 readSliceBytes = qint64(1) << 20;

// The whole file, read in slices; nothing when it cannot be opened or read
// completely, or is larger than any database.
std::optional<QByteArray> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        file.size() > tldb::kMaxDatabaseBytes)
        return std::nullopt;
    QByteArray bytes(file.size(), Qt::Uninitialized);
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 got =
            file.read(bytes.data() + done, std::min(readSliceBytes, bytes.size() - done));
        if (got <= 0) return std::nullopt;
        done += got;
    }
    return bytes;
}

}  // namespace

tldb::DbStatus CopyFileAtomically(const QString& source, const QString& target) {
    return tldb::CatchDbError([&] {
        // A database is at most some tens of megabytes, so it is held whole.
        const std::optional<QByteArray> bytes = ReadWholeFile(source);
        if (!bytes) throw tldb::DbError::Io(source, QStringLiteral("cannot be read"));
        tldb::WriteFileAtomically(target, *bytes);
    });
}

}  // namespace device

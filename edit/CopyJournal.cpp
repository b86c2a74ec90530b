#include "edit/CopyJournal.h"

#include "db/CatalogueReaders.h"
#include "db/DbError.h"
#include "platform/AtomicReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace tledit {
namespace {

const QString kJournalInfix = QStringLiteral(".tracklark-copies-");

QString ErrnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Paths are kept relative to the journal's folder: the device may be mounted
// elsewhere when the next writer looks.
QString Relative(const QString& folder, const QString& path) {
    return QDir(folder).relativeFilePath(path);
}

QSet<QString> NamedLocations(tldb::ByteView database) {
    QSet<QString> locations;
    for (const tldb::TSongInfo& song : tldb::ReadTrackListFrom(database).songs)
        locations.insert(song.Location().toCaseFolded());  // FAT ignores letter case
    return locations;
}

// Removes what the journal at `path` records and the database does not name.
int ClearJournal(const QString& path, const QSet<QString>& named) {
    QFile journal(path);
    if (!journal.open(QIODevice::ReadOnly)) return 0;
    const QString folder = QFileInfo(path).absolutePath();
    int removed = 0;
    for (const QByteArray& line : journal.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 2) continue;
        const QString location = QString::fromUtf8(fields[0]);
        if (named.contains(location.toCaseFolded())) continue;
        const QString file = QDir(folder).absoluteFilePath(QString::fromUtf8(fields[1]));
        removed += QFile::remove(file) ? 1 : 0;
        platform::RemoveStaleTemporaries(file);
    }
    return removed;
}

}  // namespace

CopyJournal::CopyJournal(const QString& dbFile) {
    // Locked before it takes its journal name, so no writer ever sees it unlocked.
    QByteArray name = QFile::encodeName(dbFile) + ".tracklark-starting-XXXXXX";
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) < 0) {
        const QString why = ErrnoText();
        if (fd_ >= 0) {
            ::close(fd_);
            ::unlink(name.constData());
        }
        throw tldb::DbError::Io(dbFile,
                                QStringLiteral("cannot create a copy journal: %1").arg(why));
    }
    const QString starting = QFile::decodeName(name);
    path_ = dbFile + kJournalInfix + starting.right(6);
    if (::rename(name.constData(), QFile::encodeName(path_).constData()) < 0) {
        const QString why = ErrnoText();
        ::close(fd_);
        ::unlink(name.constData());
        throw tldb::DbError::Io(path_, QStringLiteral("cannot create a copy journal: %1").arg(why));
    }
}

CopyJournal::~CopyJournal() {
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

void CopyJournal::Record(const QString& location, const QString& devicePath) {
    const QByteArray line = location.toUtf8() + '\t' +
                            Relative(QFileInfo(path_).absolutePath(), devicePath).toUtf8() + '\n';
    // Written, not synced: the kernel keeps the line when this process is
    // killed, which is what the journal is for; the batch's one sync before
    // its commit makes it durable with the copies.
    if (::write(fd_, line.constData(), std::size_t(line.size())) != line.size()) {
        throw tldb::DbError::Io(path_, QStringLiteral("cannot record a copy: %1").arg(ErrnoText()));
    }
}

void CopyJournal::Forget() {
    if (::ftruncate(fd_, 0) == 0) ::lseek(fd_, 0, SEEK_SET);
    ::fdatasync(fd_);
}

int ClearAbandonedCopies(const QString& dbFile, tldb::ByteView database) {
    const QFileInfo db(dbFile);
    const QDir folder = db.absoluteDir();
    const QStringList journals =
        folder.entryList({db.fileName() + kJournalInfix + QStringLiteral("*")},
                         QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    int removed = 0;
    std::optional<QSet<QString>> named;
    for (const QString& name : journals) {
        const QString path = folder.filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {  // its process has gone
            if (!named) named = NamedLocations(database);
            removed += ClearJournal(path, *named);
            ::unlink(QFile::encodeName(path).constData());
        }
        ::close(fd);
    }
    return removed;
}

}  // namespace tledit

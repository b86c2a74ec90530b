#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <cerrno>
#include <cstdio>

namespace platform {
namespace {

// Moves the finished temporary copy into place in one step; with `noReplace`
// the kernel refuses when the target appeared meanwhile.
bool moveIntoPlace(const QString& from, const QString& to, bool noReplace) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const unsigned flags = noReplace ? RENAME_NOREPLACE : 0;
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), flags) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // Some file systems (FUSE ones among them) lack the no-replace rename;
    // there the check before the rename has to do.
    if (noReplace && QFileInfo::exists(to)) return false;
    return ::rename(source.constData(), target.constData()) == 0;
}

bool copyContents(QFile& source, QFile& target) {
    constexpr qint64 chunkSize = 1 << 20;
    QByteArray buffer;
    while (!source.atEnd()) {
        buffer = source.read(chunkSize);
        if (buffer.isEmpty() && source.error() != QFileDevice::NoError) return false;
        if (target.write(buffer) != buffer.size()) return false;
    }
    return source.error() == QFileDevice::NoError && target.flush();
}

}  // namespace

QString TempDir() {
    QString folder = QDir::tempPath();
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

bool CopyFileTo(const QString& source, const QString& target, bool failIfExists) {
    if (failIfExists && QFileInfo::exists(target)) return false;
    QFile input(source);
    if (!QFileInfo(source).isFile() || !input.open(QIODevice::ReadOnly)) return false;
    const QFileInfo targetInfo(target);
    QTemporaryFile temporary(targetInfo.absolutePath() + QStringLiteral("/.copy-XXXXXX"));
    if (!temporary.open() || !copyContents(input, temporary)) return false;
    temporary.setPermissions(input.permissions());
    temporary.close();
    if (!moveIntoPlace(temporary.fileName(), targetInfo.absoluteFilePath(), failIfExists))
        return false;
    temporary.setAutoRemove(false);  // it has become the target
    return true;
}

}  // namespace platform

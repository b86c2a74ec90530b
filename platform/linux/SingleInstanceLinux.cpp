#include "platform/SingleInstance.h"

#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {

// $XDG_RUNTIME_DIR belongs to the user alone; the shared temporary folder
// needs the user id in the name so two users do not block each other.
QString lockPathFor(const QString& name) {
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty() && QFileInfo(runtimeDir).isDir()) {
        QString folder = runtimeDir;
        if (!folder.endsWith(u'/')) folder += u'/';
        return folder + name + QStringLiteral(".lock");
    }
    return TempDir() + name + u'-' + QString::number(getuid()) + QStringLiteral(".lock");
}

}  // namespace

SingleInstance::SingleInstance(const QString& name) : lockPath_(lockPathFor(name)) {}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the flock
}

bool SingleInstance::acquire() {
    if (fd_ >= 0) return true;
    const QByteArray path = QFile::encodeName(lockPath_);
    // O_NOFOLLOW: in the shared temporary folder a planted symbolic link must
    // not make us create or lock some other file.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // Without a lock file we cannot tell; refusing to start would lock the
        // user out of the program for good, so this copy runs.
        qWarning("Single-instance lock %s cannot be opened", path.constData());
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

QString SingleInstance::lockFilePath() const {
    return lockPath_;
}

}  // namespace platform

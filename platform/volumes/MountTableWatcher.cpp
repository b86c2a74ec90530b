#include "platform/volumes/MountTableWatcher.h"

#include "platform/volumes/EnvironmentVolumes.h"

#include <QFileInfo>
#include <QSocketNotifier>

namespace platform {

MountTableWatcher::MountTableWatcher(QObject* parent)
    : QObject(parent), mounts_(QStringLiteral("/proc/self/mounts")) {
    // Polling the open file reports a change once and then waits for the next,
    // so nothing needs to be read back.
    if (mounts_.open(QIODevice::ReadOnly)) {
        notifier_ = new QSocketNotifier(mounts_.handle(), QSocketNotifier::Exception, this);
        connect(notifier_, &QSocketNotifier::activated, this, &MountTableWatcher::mountsChanged);
    }
    connect(&namedFolders_, &QFileSystemWatcher::directoryChanged, this,
            &MountTableWatcher::onNamedFolderChanged);
    RewatchNamedFolders();
}

void MountTableWatcher::RewatchNamedFolders() {
    const QStringList watched = namedFolders_.directories();
    if (!watched.isEmpty()) namedFolders_.removePaths(watched);
    QStringList existing;
    const QStringList named = EnvironmentVolumeFolders();
    for (const QString& folder : named) {
        if (QFileInfo(folder).isDir()) existing.append(folder);
    }
    if (!existing.isEmpty()) namedFolders_.addPaths(existing);
}

void MountTableWatcher::onNamedFolderChanged(const QString& folder) {
    // A change inside the folder (files written by the program itself) is no
    // reason to look again; only its disappearance is.
    if (!QFileInfo(folder).isDir()) emit mountsChanged();
}

}  // namespace platform

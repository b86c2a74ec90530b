#pragma once
#include <QFile>
#include <QFileSystemWatcher>
#include <QObject>

class QSocketNotifier;

namespace platform {

// Tells when volumes may have come or gone: the kernel marks an open
// /proc/self/mounts with an exceptional condition (POLLPRI) after every mount
// and unmount, and a file-system watcher reports the removal of a
// TRACKLARK_VOLUMES folder, which no mount table shows. The signal only says
// "look again"; the listener compares a fresh volume list.
class MountTableWatcher final : public QObject {
    Q_OBJECT
public:
    explicit MountTableWatcher(QObject* parent = nullptr);

    // Watches the TRACKLARK_VOLUMES folders that exist now. A watch ends when
    // its folder is removed, so call this again once a folder is in use.
    void RewatchNamedFolders();

signals:
    void mountsChanged();

private:
    void onNamedFolderChanged(const QString& folder);

    QFile mounts_;
    QSocketNotifier* notifier_ = nullptr;
    QFileSystemWatcher namedFolders_;
};

}  // namespace platform

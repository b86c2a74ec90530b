#pragma once
#include "platform/volumes/MountTableWatcher.h"
#include "platform/volumes/Volume.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace device {

// Finds the device and notices its removal, for the main window to connect to.
// While nothing is bound it scans the volumes once a second; a find stops the
// scan, makes the first backup copy and reports the binding. While a device is
// bound it compares the volumes with the binding whenever the mount table
// changes (and every few seconds, for a disk pulled without unmounting),
// reports removal only when the bound volume is gone, then scans again.
// Main thread only; a check reads the mount table and makes a few stat calls.
class DeviceMonitor final : public QObject {
    Q_OBJECT
public:
    // Watches the real mounted volumes.
    explicit DeviceMonitor(QObject* parent = nullptr);
    // Watches the volumes `volumes` lists (tests pass a fake).
    explicit DeviceMonitor(std::unique_ptr<platform::VolumeSource> volumes,
                           QObject* parent = nullptr);

    // Starts the once-a-second scan (the window starts it when it is created).
    void Start();

    // The scan timer runs exactly while no device is bound (after Start).
    bool IsScanning() const;
    // The bound device's volume root; empty while none is bound.
    QString BoundRoot() const;

public slots:
    // One scan, as a timer tick does it. Does nothing while a device is bound.
    void ScanNow();
    // Compares a fresh volume list with the binding, as a mount change does it.
    void CheckRemoval();

signals:
    // A device was found at `root`; `dbPath` is its database file, empty when
    // the device holds none (the capacity text is still worth showing).
    void deviceFound(const QString& root, const QString& dbPath);
    // The bound device has gone; scanning has resumed.
    void deviceRemoved();

private:
    std::unique_ptr<platform::VolumeSource> volumes_;
    QTimer scanTimer_;
    QTimer removalPoll_;
    platform::MountTableWatcher mountWatcher_;
    QString boundRoot_;
};

}  // namespace device

#pragma once
#include "platform/volumes/MountTableWatcher.h"
#include "platform/volumes/Volume.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace device {

// Finds the device and notices its removal, for the main window to connect to.
// While nothing is bound it scans the volumes once a second; a find stops the
// scan, makes the first backup copy and reports the binding. While a device is
// bound it looks at the volumes whenever the mount table changes and reports
// removal only when the bound volume is gone, then scans again. Main thread
// only; nothing blocks beyond reading the mount table and a few stat calls.
class DeviceMonitor final : public QObject {
    Q_OBJECT
public:
    // `volumes` must outlive the monitor.
    explicit DeviceMonitor(const platform::VolumeSource& volumes, QObject* parent = nullptr);

    // Starts the once-a-second scan (the window starts it when it is created).
    void Start();

    // The scan timer runs exactly while no device is bound.
    bool IsScanning() const;
    // The bound device's volume root; empty while scanning.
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
    const platform::VolumeSource& volumes_;
    QTimer scanTimer_;
    platform::MountTableWatcher mountWatcher_;
    QString boundRoot_;
};

}  // namespace device

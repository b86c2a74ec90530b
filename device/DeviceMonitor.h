#pragma once
#include "device/DeviceScan.h"
#include "platform/volumes/MountTableWatcher.h"
#include "platform/volumes/Volume.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

namespace device {

// Finds the device and notices its removal, for the main window to connect to.
// While nothing is bound it scans the volumes once a second; a find stops the
// scan and binds the device on a worker thread (the first backup copy of a
// large database takes far longer than the GUI thread may stall), then
// reports the binding. While a device is bound, or being bound, it compares
// the volumes with it whenever the mount table changes (and every few seconds,
// for a disk pulled without unmounting), reports removal only when the bound
// volume is gone, then scans again.
// Main thread only; a check reads the mount table and makes a few stat calls.
class DeviceMonitor final : public QObject {
    Q_OBJECT
public:
    // What binds a found device; runs on a worker thread, so it must only use
    // what it captured by value.
    using Binder = std::function<DeviceBinding(const QString& root)>;

    // Watches the real mounted volumes.
    explicit DeviceMonitor(QObject* parent = nullptr);
    // Watches the volumes `volumes` lists (tests pass a fake).
    explicit DeviceMonitor(std::unique_ptr<platform::VolumeSource> volumes,
                           QObject* parent = nullptr);
    // Waits for a binding still running: it writes to the device.
    ~DeviceMonitor() override;

    // With `external` the owner calls ScanNow on its own timer and the
    // monitor never starts its scan timer. Set before Start.
    void SetScanDrivenExternally(bool external);
    // Replaces BindDevice (tests hold a binding in flight with it).
    void SetBinder(Binder binder);

    // Starts the once-a-second scan (the window starts it when it is created).
    void Start();

    // Nothing is bound and no binding is in flight: a scan may find a device.
    // With the monitor's own timer: that timer runs (after Start).
    bool IsScanning() const;
    // A device was found and its binding has not been reported yet.
    bool IsBinding() const;
    // The found device's volume root; empty while none is found.
    QString BoundRoot() const;

public slots:
    // One scan, as a timer tick does it. Does nothing while a device is found
    // (bound or being bound) or an earlier, dropped binding still runs.
    void ScanNow();
    // Compares a fresh volume list with the binding, as a mount change does it.
    void CheckRemoval();

signals:
    // A scan found a device and its binding has begun; deviceFound or
    // deviceFindDropped follows.
    void deviceFindStarted();
    // A device was found at `root`; `dbPath` is its database file, empty when
    // the device holds none (the capacity text is still worth showing).
    void deviceFound(const QString& root, const QString& dbPath);
    // The device went while it was being bound: no deviceFound follows for
    // that find, and scanning has resumed.
    void deviceFindDropped();
    // The bound device has gone; scanning has resumed.
    void deviceRemoved();

private:
    // A binding with the generation it was started in.
    struct BindingResult {
        std::uint64_t generation = 0;
        DeviceBinding binding;
    };

    void startBinding(const QString& root);
    void onBindingFinished();
    void resumeScan();

    std::unique_ptr<platform::VolumeSource> volumes_;
    QTimer scanTimer_;
    QTimer removalPoll_;
    platform::MountTableWatcher mountWatcher_;
    QString boundRoot_;
    bool scanDrivenExternally_ = false;
    Binder binder_ = BindDevice;
    // Not the global pool: Qt's image conversions for painting split their
    // work over that one and the GUI thread waits for them, so a copy
    // holding one of its threads would stall the window after all.
    QThreadPool bindingPool_;
    QFutureWatcher<BindingResult> binding_;
    bool bindingInFlight_ = false;  // found, neither reported nor dropped
    // Till its finish is handled, also when dropped: the watcher then serves
    // the next binding.
    bool bindingRunning_ = false;
    // Advanced by every find and every removal; a binding that finishes in
    // another generation than its own was dropped.
    std::uint64_t generation_ = 0;
};

}  // namespace device

/*
 * Runs the device binding as two states keyed on boundRoot_. While it is empty, the scan timer
 * calls ScanNow, which binds the root FindDeviceRoot picks from a fresh volume list. While it is
 * set, the removal poll and the mount watcher both call CheckRemoval, which clears the binding and
 * restarts the scan once the bound volume has gone. Both slots reread the volume source on each
 * call.
 */
#include "app/device/DeviceMonitor.h"

#include "app/device/DeviceRemoval.h"
#include "app/device/DeviceScan.h"
#include "platform/volumes/MountedVolumeSource.h"

namespace device {

namespace {
constexpr int scanIntervalMs = 1000;
// Only a fallback: mount changes are reported at once by the watcher.
constexpr int removalPollIntervalMs = 3000;
}  // namespace

DeviceMonitor::DeviceMonitor(QObject* parent)
    : DeviceMonitor(std::make_unique<platform::MountedVolumeSource>(), parent)
{
}

DeviceMonitor::DeviceMonitor(std::unique_ptr<platform::VolumeSource> volumes, QObject* parent)
    : QObject(parent), volumes_(std::move(volumes))
{
    scanTimer_.setInterval(scanIntervalMs);
    removalPoll_.setInterval(removalPollIntervalMs);
    connect(&scanTimer_, &QTimer::timeout, this, &DeviceMonitor::ScanNow);
    connect(&removalPoll_, &QTimer::timeout, this, &DeviceMonitor::CheckRemoval);
    connect(&mountWatcher_, &platform::MountTableWatcher::mountsChanged, this,
            &DeviceMonitor::CheckRemoval);
}

void DeviceMonitor::Start()
{
    if (boundRoot_.isEmpty())
        scanTimer_.start();
}

bool DeviceMonitor::IsScanning() const
{
    return scanTimer_.isActive();
}

QString DeviceMonitor::BoundRoot() const
{
    return boundRoot_;
}

void DeviceMonitor::ScanNow()
{
    if (!boundRoot_.isEmpty())
        return;
    const std::optional<QString> root = FindDeviceRoot(volumes_->Volumes());
    if (!root)
        return;
    // The state changes come before the emit, so receivers of deviceFound already see IsScanning
    // false and BoundRoot set.
    scanTimer_.stop();
    boundRoot_ = *root;
    removalPoll_.start();
    // A named folder removed before now ended its watch; watch the current ones.
    mountWatcher_.RewatchNamedFolders();
    const DeviceBinding binding = BindDevice(*root);
    emit deviceFound(binding.root, binding.dbPath);
}

void DeviceMonitor::CheckRemoval()
{
    if (boundRoot_.isEmpty() || !IsBoundVolumeGone(boundRoot_, volumes_->Volumes()))
        return;
    // The same order holds here: receivers of deviceRemoved see BoundRoot empty and IsScanning
    // true.
    boundRoot_.clear();
    removalPoll_.stop();
    scanTimer_.start();
    emit deviceRemoved();
}

}  // namespace device

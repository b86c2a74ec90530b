#include "app/device/DeviceMonitor.h"

#include "app/device/DeviceRemoval.h"
#include "app/device/DeviceScan.h"

namespace device {

namespace {
constexpr int scanIntervalMs = 1000;
}

DeviceMonitor::DeviceMonitor(const platform::VolumeSource& volumes, QObject* parent)
    : QObject(parent), volumes_(volumes)
{
    scanTimer_.setInterval(scanIntervalMs);
    connect(&scanTimer_, &QTimer::timeout, this, &DeviceMonitor::ScanNow);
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
    const std::optional<QString> root = FindDeviceRoot(volumes_.Volumes());
    if (!root)
        return;
    scanTimer_.stop();
    boundRoot_ = *root;
    // A named folder removed before now ended its watch; watch the current ones.
    mountWatcher_.RewatchNamedFolders();
    const DeviceBinding binding = BindDevice(*root);
    emit deviceFound(binding.root, binding.dbPath);
}

void DeviceMonitor::CheckRemoval()
{
    if (boundRoot_.isEmpty() || !IsBoundVolumeGone(boundRoot_, volumes_.Volumes()))
        return;
    boundRoot_.clear();
    scanTimer_.start();
    emit deviceRemoved();
}

}  // namespace device

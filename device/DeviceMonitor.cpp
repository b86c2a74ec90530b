#include "device/DeviceMonitor.h"

#include "device/DeviceRemoval.h"
#include "platform/volumes/MountedVolumeSource.h"

#include <QtConcurrent/QtConcurrentRun>

namespace device {

namespace {
constexpr int scanIntervalMs = 1000;
// Only a fallback: mount changes are reported at once by the watcher.
constexpr int removalPollIntervalMs = 3000;
}  // namespace

DeviceMonitor::DeviceMonitor(QObject* parent)
    : DeviceMonitor(std::make_unique<platform::MountedVolumeSource>(), parent) {}

DeviceMonitor::DeviceMonitor(std::unique_ptr<platform::VolumeSource> volumes, QObject* parent)
    : QObject(parent), volumes_(std::move(volumes)) {
    scanTimer_.setInterval(scanIntervalMs);
    removalPoll_.setInterval(removalPollIntervalMs);
    bindingPool_.setMaxThreadCount(1);
    connect(&scanTimer_, &QTimer::timeout, this, &DeviceMonitor::ScanNow);
    connect(&removalPoll_, &QTimer::timeout, this, &DeviceMonitor::CheckRemoval);
    connect(&mountWatcher_, &platform::MountTableWatcher::mountsChanged, this,
            &DeviceMonitor::CheckRemoval);
    connect(&binding_, &QFutureWatcher<BindingResult>::finished, this,
            &DeviceMonitor::onBindingFinished);
}

DeviceMonitor::~DeviceMonitor() {
    // At shutdown only; the copy is atomic, but a process that exits in the
    // middle would leave its temporary file on the device.
    binding_.waitForFinished();
}

void DeviceMonitor::SetScanDrivenExternally(bool external) {
    scanDrivenExternally_ = external;
    if (external) scanTimer_.stop();
}

void DeviceMonitor::SetBinder(Binder binder) {
    binder_ = std::move(binder);
}

void DeviceMonitor::Start() {
    if (boundRoot_.isEmpty()) resumeScan();
}

bool DeviceMonitor::IsScanning() const {
    return scanDrivenExternally_ ? boundRoot_.isEmpty() : scanTimer_.isActive();
}

bool DeviceMonitor::IsBinding() const {
    return bindingInFlight_;
}

QString DeviceMonitor::BoundRoot() const {
    return boundRoot_;
}

void DeviceMonitor::ScanNow() {
    // A dropped binding may still be writing its backup; the next one waits
    // for it rather than copy to the same file at the same time.
    if (!boundRoot_.isEmpty() || bindingRunning_) return;
    const std::optional<QString> root = FindDeviceRoot(volumes_->Volumes());
    if (!root) return;
    scanTimer_.stop();
    boundRoot_ = *root;
    removalPoll_.start();
    // A named folder removed before now ended its watch; watch the current ones.
    mountWatcher_.RewatchNamedFolders();
    startBinding(*root);
}

void DeviceMonitor::startBinding(const QString& root) {
    bindingInFlight_ = true;
    bindingRunning_ = true;
    const std::uint64_t generation = ++generation_;
    emit deviceFindStarted();
    // Values only: nothing the GUI thread goes on changing is shared.
    binding_.setFuture(QtConcurrent::run(&bindingPool_, [binder = binder_, root, generation] {
        return BindingResult{generation, binder(root)};
    }));
}

void DeviceMonitor::onBindingFinished() {
    bindingRunning_ = false;
    const BindingResult result = binding_.result();
    if (!bindingInFlight_ || result.generation != generation_)
        return;  // the device went meanwhile; deviceFindDropped told so
    bindingInFlight_ = false;
    emit deviceFound(result.binding.root, result.binding.dbPath);
}

void DeviceMonitor::CheckRemoval() {
    if (boundRoot_.isEmpty() || !IsBoundVolumeGone(boundRoot_, volumes_->Volumes())) return;
    boundRoot_.clear();
    removalPoll_.stop();
    ++generation_;
    resumeScan();
    if (bindingInFlight_) {
        bindingInFlight_ = false;
        emit deviceFindDropped();
        return;
    }
    emit deviceRemoved();
}

void DeviceMonitor::resumeScan() {
    if (!scanDrivenExternally_) scanTimer_.start();
}

}  // namespace device

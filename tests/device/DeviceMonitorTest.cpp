/*
 * Checks the device monitor's cycle of scanning removable volumes, binding the first device found,
 * reporting it, and watching for the bound volume's removal, using a fake source whose volume list
 * the test edits between calls. ScanNow and CheckRemoval are called directly so each step is
 * deterministic, and QSignalSpy records the signals. ScanNow returns while the binder still runs,
 * so tests wait on the found signal, and a semaphore-held binder keeps a binding running while the
 * device goes away or the monitor is destroyed. The last test checks that the mount table watcher
 * notices a folder named through the environment disappearing.
 */
#include "device/DeviceMonitor.h"
#include "platform/volumes/MountTableWatcher.h"

#include "DeviceTestFiles.h"

#include <QDir>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

using device::DeviceMonitor;
using platform::Volume;

namespace {

// The test changes `volumes` between checks, as mounts come and go.
struct FakeVolumes {
    QList<Volume> volumes;
};

// Reads the shared FakeVolumes on every call, so edits the test makes later reach the monitor's
// next check.
class FakeVolumeSource final : public platform::VolumeSource {
public:
    explicit FakeVolumeSource(const FakeVolumes& fake) : fake_(fake) {}
    QList<Volume> Volumes() const override { return fake_.volumes; }

private:
    // A reference: the fixture's FakeVolumes must outlive every source made from it.
    const FakeVolumes& fake_;
};

class DeviceMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { devicetest::EnsureCoreApplication(); }
    QString volume(const QString& name) const { return dir_.path() + '/' + name; }
    std::unique_ptr<platform::VolumeSource> fakeSource() const {
        // Each monitor gets its own source object, all reading the same source_ list.
        return std::make_unique<FakeVolumeSource>(source_);
    }

    QTemporaryDir dir_;
    FakeVolumes source_;
};

TEST_F(DeviceMonitorTest, BindsOnceAndReportsOnlyTheBoundVolumesRemoval) {
    devicetest::MakeDevice(volume("fixed"));
    devicetest::MakeDevice(volume("ipod"), "iPod_Control/iTunes", "iTunesDB", "db");
    ASSERT_TRUE(QDir().mkpath(volume("stick")));
    // The second field marks a volume removable; the fixed volume holds a device layout but must
    // never be taken.
    const Volume fixed{volume("fixed"), false};
    const Volume ipod{volume("ipod"), true};
    const Volume stick{volume("stick"), true};

    DeviceMonitor monitor(fakeSource());
    QSignalSpy found(&monitor, &DeviceMonitor::deviceFound);
    QSignalSpy removed(&monitor, &DeviceMonitor::deviceRemoved);
    monitor.Start();
    EXPECT_TRUE(monitor.IsScanning());

    source_.volumes = {fixed, stick};
    monitor.ScanNow();
    // Neither volume qualifies, the fixed one being skipped and the stick having no device folder,
    // so scanning goes on.
    EXPECT_EQ(found.count(), 0);
    EXPECT_TRUE(monitor.IsScanning());

    source_.volumes = {fixed, ipod, stick};
    monitor.ScanNow();
    EXPECT_FALSE(monitor.IsScanning());  // from the find, not the binding's report
    ASSERT_TRUE(found.wait(10000));
    ASSERT_EQ(found.count(), 1);
    // The signal carries the volume root and the database path as found on the device.
    EXPECT_EQ(found.at(0),
              (QVariantList{volume("ipod"), volume("ipod") + "/iPod_Control/iTunes/iTunesDB"}));
    EXPECT_FALSE(monitor.IsScanning());
    EXPECT_EQ(monitor.BoundRoot(), volume("ipod"));
    // Binding made the first backup, so the .bak file holds the database bytes.
    EXPECT_EQ(devicetest::ReadFile(volume("ipod") + "/iPod_Control/iTunes/iTunesDB.bak"), "db");

    monitor.ScanNow();  // no scan while bound
    EXPECT_EQ(found.count(), 1);

    source_.volumes = {fixed, ipod};  // another removable volume went away
    monitor.CheckRemoval();
    // Only the bound volume's absence counts; another volume leaving changes nothing.
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(monitor.BoundRoot(), volume("ipod"));

    source_.volumes = {fixed};  // the device was unplugged
    monitor.CheckRemoval();
    EXPECT_EQ(removed.count(), 1);
    // Removal clears the bound root and returns the monitor to scanning.
    EXPECT_TRUE(monitor.IsScanning());
    EXPECT_TRUE(monitor.BoundRoot().isEmpty());
    // With nothing bound, a further check finds nothing to remove and sends no second signal.
    monitor.CheckRemoval();
    EXPECT_EQ(removed.count(), 1);

    source_.volumes = {fixed, ipod};  // plugged in again
    monitor.ScanNow();
    // The same volume can be found and bound again after its removal.
    ASSERT_TRUE(found.wait(10000));
    EXPECT_EQ(found.count(), 2);
    EXPECT_FALSE(monitor.IsScanning());
}

TEST_F(DeviceMonitorTest, DeviceWithoutDatabaseIsBoundWithEmptyDbPath) {
    devicetest::MakeDevice(volume("ipod"), "iPod_Control/iTunes", /*dbName=*/"");
    source_.volumes = {{volume("ipod"), true}};
    DeviceMonitor monitor(fakeSource());
    QSignalSpy found(&monitor, &DeviceMonitor::deviceFound);
    // ScanNow finds and binds here although Start was never called.
    monitor.ScanNow();
    ASSERT_TRUE(found.wait(10000));
    ASSERT_EQ(found.count(), 1);
    // A device without a database still binds, with an empty string as its database path.
    EXPECT_EQ(found.at(0), (QVariantList{volume("ipod"), QString()}));
    EXPECT_FALSE(monitor.IsScanning());
}

// A binder that waits at `gate` and names its database after its call
// number, so a test sees which binding was reported.
DeviceMonitor::Binder HeldBinder(std::shared_ptr<QSemaphore> gate,
                                 std::shared_ptr<std::atomic<int>> finishedCalls) {
    // The call counter is shared by every copy of the returned closure, so copies count together.
    auto calls = std::make_shared<std::atomic<int>>(0);
    return [gate, finishedCalls, calls](const QString& root) {
        // The number is taken before waiting, so the order of calls, not of release, names each
        // binding.
        const int call = ++*calls;
        // Blocks the binding until the test releases a permit.
        gate->acquire();
        // Counted only after release, so a test can see the binding ran to its end.
        ++*finishedCalls;
        return device::DeviceBinding{root, QString("binding %1").arg(call)};
    };
}

// The device goes while its binding runs: that binding is never reported,
// and the next find waits for it before binding again.
TEST_F(DeviceMonitorTest, RemovalWhileBindingDropsTheBindingsResult) {
    devicetest::MakeDevice(volume("ipod"));
    const Volume ipod{volume("ipod"), true};
    auto gate = std::make_shared<QSemaphore>();
    auto finished = std::make_shared<std::atomic<int>>(0);
    DeviceMonitor monitor(fakeSource());
    monitor.SetScanDrivenExternally(true);
    monitor.SetBinder(HeldBinder(gate, finished));
    QSignalSpy started(&monitor, &DeviceMonitor::deviceFindStarted);
    QSignalSpy found(&monitor, &DeviceMonitor::deviceFound);
    QSignalSpy dropped(&monitor, &DeviceMonitor::deviceFindDropped);
    QSignalSpy removed(&monitor, &DeviceMonitor::deviceRemoved);
    monitor.Start();
    EXPECT_TRUE(monitor.IsScanning());

    source_.volumes = {ipod};
    monitor.ScanNow();
    monitor.ScanNow();  // no second find while the first is being bound
    EXPECT_EQ(started.count(), 1);
    // While binding, the monitor neither scans nor starts another find.
    EXPECT_TRUE(monitor.IsBinding());
    EXPECT_FALSE(monitor.IsScanning());

    source_.volumes = {};
    // The device leaves while its binding is blocked: the find is dropped, not reported as a
    // removal, because nothing was bound yet.
    monitor.CheckRemoval();
    EXPECT_EQ(dropped.count(), 1);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_FALSE(monitor.IsBinding());
    EXPECT_TRUE(monitor.IsScanning());

    source_.volumes = {ipod};
    monitor.ScanNow();  // the dropped binding still runs
    EXPECT_EQ(started.count(), 1);
    // Two permits: one for the dropped binding and one for the next, which will also wait at the
    // gate.
    gate->release(2);
    // ScanNow is repeated until a second find starts, which happens only once the dropped binding
    // has finished.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            monitor.ScanNow();
            return started.count() == 2;
        },
        10000));
    ASSERT_TRUE(found.wait(10000));
    ASSERT_EQ(found.count(), 1);
    // The reported binding is call 2, so the dropped first result was never emitted.
    EXPECT_EQ(found.at(0), (QVariantList{volume("ipod"), QString("binding 2")}));
    EXPECT_EQ(dropped.count(), 1);
    EXPECT_FALSE(monitor.IsBinding());
}

// The binding writes to the device; the monitor outlives none of it.
TEST_F(DeviceMonitorTest, DestructorWaitsForARunningBinding) {
    devicetest::MakeDevice(volume("ipod"));
    source_.volumes = {{volume("ipod"), true}};
    auto gate = std::make_shared<QSemaphore>();
    auto finished = std::make_shared<std::atomic<int>>(0);
    {
        DeviceMonitor monitor(fakeSource());
        monitor.SetBinder(HeldBinder(gate, finished));
        monitor.ScanNow();
        // ScanNow starts the binding, which then waits at the gate.
        ASSERT_TRUE(monitor.IsBinding());
        // Released just before the monitor goes out of scope; its destructor must wait for the
        // binder to return.
        gate->release();
    }
    // The binder had finished by the time the destructor returned.
    EXPECT_EQ(finished->load(), 1);
}

// A folder named in TRACKLARK_VOLUMES appears in no mount table; its removal
// must still be noticed.
TEST_F(DeviceMonitorTest, WatcherNoticesTheRemovalOfANamedFolder) {
    ASSERT_TRUE(QDir().mkpath(volume("demo")));
    // The variable is set only around the watcher's construction and cleared before the folder
    // goes, so other tests never see it.
    qputenv("TRACKLARK_VOLUMES", QFile::encodeName(volume("demo")));
    platform::MountTableWatcher watcher;
    qunsetenv("TRACKLARK_VOLUMES");
    QSignalSpy changed(&watcher, &platform::MountTableWatcher::mountsChanged);
    ASSERT_TRUE(QDir(volume("demo")).removeRecursively());
    // A signal the spy already recorded counts; otherwise wait up to ten seconds for one.
    EXPECT_TRUE(changed.count() > 0 || changed.wait(10000));
}

}  // namespace

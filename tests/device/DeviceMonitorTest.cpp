#include "app/device/DeviceMonitor.h"
#include "platform/volumes/MountTableWatcher.h"

#include "DeviceTestFiles.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using device::DeviceMonitor;
using platform::Volume;

namespace {

// The test changes `volumes` between checks, as mounts come and go.
struct FakeVolumes {
    QList<Volume> volumes;
};

class FakeVolumeSource final : public platform::VolumeSource {
public:
    explicit FakeVolumeSource(const FakeVolumes& fake) : fake_(fake) {}
    QList<Volume> Volumes() const override { return fake_.volumes; }

private:
    const FakeVolumes& fake_;
};

class DeviceMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { devicetest::EnsureCoreApplication(); }
    QString volume(const QString& name) const { return dir_.path() + '/' + name; }
    std::unique_ptr<platform::VolumeSource> fakeSource() const
    {
        return std::make_unique<FakeVolumeSource>(source_);
    }

    QTemporaryDir dir_;
    FakeVolumes source_;
};

TEST_F(DeviceMonitorTest, BindsOnceAndReportsOnlyTheBoundVolumesRemoval)
{
    devicetest::MakeDevice(volume("fixed"));
    devicetest::MakeDevice(volume("ipod"), "iPod_Control/iTunes", "iTunesDB", "db");
    ASSERT_TRUE(QDir().mkpath(volume("stick")));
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
    EXPECT_EQ(found.count(), 0);
    EXPECT_TRUE(monitor.IsScanning());

    source_.volumes = {fixed, ipod, stick};
    monitor.ScanNow();
    ASSERT_EQ(found.count(), 1);
    EXPECT_EQ(found.at(0), (QVariantList{volume("ipod"), volume("ipod") + "/iPod_Control/iTunes/iTunesDB"}));
    EXPECT_FALSE(monitor.IsScanning());
    EXPECT_EQ(monitor.BoundRoot(), volume("ipod"));
    EXPECT_EQ(devicetest::ReadFile(volume("ipod") + "/iPod_Control/iTunes/iTunesDB.bak"), "db");

    monitor.ScanNow();  // no scan while bound
    EXPECT_EQ(found.count(), 1);

    source_.volumes = {fixed, ipod};  // another removable volume went away
    monitor.CheckRemoval();
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(monitor.BoundRoot(), volume("ipod"));

    source_.volumes = {fixed};  // the device was unplugged
    monitor.CheckRemoval();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_TRUE(monitor.IsScanning());
    EXPECT_TRUE(monitor.BoundRoot().isEmpty());
    monitor.CheckRemoval();
    EXPECT_EQ(removed.count(), 1);

    source_.volumes = {fixed, ipod};  // plugged in again
    monitor.ScanNow();
    EXPECT_EQ(found.count(), 2);
    EXPECT_FALSE(monitor.IsScanning());
}

TEST_F(DeviceMonitorTest, DeviceWithoutDatabaseIsBoundWithEmptyDbPath)
{
    devicetest::MakeDevice(volume("ipod"), "iPod_Control/iTunes", /*dbName=*/"");
    source_.volumes = {{volume("ipod"), true}};
    DeviceMonitor monitor(fakeSource());
    QSignalSpy found(&monitor, &DeviceMonitor::deviceFound);
    monitor.ScanNow();
    ASSERT_EQ(found.count(), 1);
    EXPECT_EQ(found.at(0), (QVariantList{volume("ipod"), QString()}));
    EXPECT_FALSE(monitor.IsScanning());
}

// A folder named in TRACKLARK_VOLUMES appears in no mount table; its removal
// must still be noticed.
TEST_F(DeviceMonitorTest, WatcherNoticesTheRemovalOfANamedFolder)
{
    ASSERT_TRUE(QDir().mkpath(volume("demo")));
    qputenv("TRACKLARK_VOLUMES", QFile::encodeName(volume("demo")));
    platform::MountTableWatcher watcher;
    qunsetenv("TRACKLARK_VOLUMES");
    QSignalSpy changed(&watcher, &platform::MountTableWatcher::mountsChanged);
    ASSERT_TRUE(QDir(volume("demo")).removeRecursively());
    EXPECT_TRUE(changed.count() > 0 || changed.wait(10000));
}

}  // namespace

/*
 * Checks the stateless steps behind the monitor: picking the device root from a volume list,
 * binding a device by locating its database and making a first backup, and deciding whether the
 * bound volume is gone. Volumes are temporary folders built with the shared test helpers, each
 * with its removable flag set in the list. Folder and file names match in any letter case, and
 * names found on the device keep their spelling.
 */
#include "device/DeviceRemoval.h"
#include "device/DeviceScan.h"

#include "DeviceTestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using device::BindDevice;
using device::FindDeviceRoot;
using device::IsBoundVolumeGone;
using platform::Volume;

namespace {

class DeviceScan : public ::testing::Test {
protected:
    QString volume(const QString& name) const { return dir_.path() + '/' + name; }
    QTemporaryDir dir_;
};

TEST_F(DeviceScan, TakesTheFirstRemovableVolumeWithTheITunesFolderInAnyLetterCase) {
    ASSERT_TRUE(QDir().mkpath(volume("a")));                     // removable, no device
    devicetest::MakeDevice(volume("b"));                         // fixed disk: never taken
    devicetest::MakeDevice(volume("c"), "IPOD_CONTROL/ITUNES");  // the first device
    devicetest::MakeDevice(volume("d"));                         // a second device
    devicetest::WriteFile(volume("e") + "/iPod_Control/iTunes", "a file, not a folder");
    const QList<Volume> volumes{
        {volume("a"), true}, {volume("b"), false}, {volume("c"), true}, {volume("d"), true}};
    // List order decides: c comes before d, while a has no device folder and b is fixed.
    EXPECT_EQ(FindDeviceRoot(volumes), volume("c"));

    // No volume qualifies: b is fixed, e holds a file where the folder belongs, and a has no
    // device folder.
    EXPECT_EQ(FindDeviceRoot({{volume("b"), false}, {volume("e"), true}, {volume("a"), true}}),
              std::nullopt);
    // An empty list gives nullopt as well.
    EXPECT_EQ(FindDeviceRoot({}), std::nullopt);
}

TEST_F(DeviceScan, BindingMakesTheFirstBackupAndNamesTheDatabaseAsSpeltOnTheDevice) {
    devicetest::MakeDevice(volume("ipod"), "ipod_control/itunes", "ITUNESDB", "database bytes");
    const device::DeviceBinding binding = BindDevice(volume("ipod"));
    const QString folder = volume("ipod") + "/ipod_control/itunes";
    EXPECT_EQ(binding.root, volume("ipod"));
    // dbPath keeps the upper-case spelling found on the device.
    EXPECT_EQ(binding.dbPath, folder + "/ITUNESDB");
    // The new backup takes the default spelling, unlike the database beside it.
    EXPECT_EQ(devicetest::ReadFile(folder + "/iTunesDB.bak"), "database bytes");
    // Exactly two entries: no temporary file is left from writing the backup.
    EXPECT_EQ(devicetest::FolderEntries(folder), (QStringList{"ITUNESDB", "iTunesDB.bak"}));
}

TEST_F(DeviceScan, BindingLeavesAnExistingBackupByteForByte) {
    const QString folder = volume("ipod") + "/iPod_Control/iTunes";
    devicetest::MakeDevice(volume("ipod"), "iPod_Control/iTunes", "iTunesDB", "new database");
    // An existing upper-case backup with a zero byte inside; binding must neither overwrite it nor
    // add a second backup in the default spelling.
    devicetest::WriteFile(folder + "/ITUNESDB.BAK", QByteArray("old\0backup", 10));
    const device::DeviceBinding binding = BindDevice(volume("ipod"));
    EXPECT_EQ(binding.dbPath, folder + "/iTunesDB");
    EXPECT_EQ(devicetest::ReadFile(folder + "/ITUNESDB.BAK"), QByteArray("old\0backup", 10));
    EXPECT_EQ(devicetest::FolderEntries(folder), (QStringList{"ITUNESDB.BAK", "iTunesDB"}));
}

TEST_F(DeviceScan, DeviceWithoutDatabaseBindsWithEmptyDbPathAndNoBackup) {
    devicetest::MakeDevice(volume("ipod"), "iPod_Control/iTunes", /*dbName=*/"");
    const device::DeviceBinding binding = BindDevice(volume("ipod"));
    EXPECT_EQ(binding.root, volume("ipod"));
    // Without a database the path is empty and no backup is made, so the folder stays empty.
    EXPECT_TRUE(binding.dbPath.isEmpty());
    EXPECT_TRUE(devicetest::FolderEntries(volume("ipod") + "/iPod_Control/iTunes").isEmpty());
}

TEST_F(DeviceScan, OnlyTheBoundVolumeGoingAwayCountsAsRemoval) {
    ASSERT_TRUE(QDir().mkpath(volume("ipod")));
    ASSERT_TRUE(QDir().mkpath(volume("stick")));
    const Volume ipod{volume("ipod"), true};
    const Volume stick{volume("stick"), true};
    // The bound volume counts as gone when it is missing from the list or its folder no longer
    // exists.
    EXPECT_FALSE(IsBoundVolumeGone(ipod.root, {ipod, stick}));
    EXPECT_FALSE(IsBoundVolumeGone(ipod.root, {ipod}));  // the other one was removed
    EXPECT_TRUE(IsBoundVolumeGone(ipod.root, {stick}));  // unmounted; its folder stays behind
    ASSERT_TRUE(QDir(volume("ipod")).removeRecursively());
    EXPECT_TRUE(IsBoundVolumeGone(ipod.root, {ipod, stick}));  // its folder vanished
}

}  // namespace

#include "platform/volumes/MountedVolumeSource.h"
#include "platform/volumes/RemovableBlockDevice.h"

#include "DeviceTestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using platform::IsRemovableBlockDevice;
using platform::MountedVolumeSource;
using platform::Volume;

namespace {

// A small sysfs: /dev/block/M:m links into /devices like the kernel's.
//   8:1  sda1 on an ATA disk, removable 0           -> fixed
//   8:17 sdb1 on a USB disk that reports removable 0 -> removable (USB parent)
//   8:33 sdc, a card reader disk with removable 1    -> removable
//   8:49 sdd1 on an ATA disk with a parent whose "removable" holds a word, as
//        USB ports' attributes do                   -> fixed
class FakeSysfs {
public:
    FakeSysfs() {
        const QString bus = root() + "/bus";
        QDir().mkpath(bus + "/usb");
        QDir().mkpath(bus + "/scsi");
        addDisk("8:1", "pci0/ata1/host0/block/sda", "sda1", "0", "");
        addDisk("8:17", "pci0/usb2/2-1/2-1:1.0/host6/block/sdb", "sdb1", "0", "pci0/usb2/2-1");
        addDisk("8:33", "pci0/mmc0/block/sdc", "", "1", "");
        addDisk("8:49", "pci0/ata2/host1/block/sdd", "sdd1", "0", "");
        devicetest::WriteFile(devices() + "/pci0/ata2/removable", "removable\n");
    }

    QString root() const { return dir_.path(); }

private:
    QString devices() const { return root() + "/devices"; }

    void addDisk(const QString& number, const QString& disk, const QString& partition,
                 const QByteArray& removableFlag, const QString& usbDevice) {
        const QString diskFolder = devices() + '/' + disk;
        const QString target = partition.isEmpty() ? diskFolder : diskFolder + '/' + partition;
        ASSERT_TRUE(QDir().mkpath(target));
        devicetest::WriteFile(diskFolder + "/removable", removableFlag + "\n");
        QDir().mkpath(root() + "/dev/block");
        ASSERT_TRUE(QFile::link(target, root() + "/dev/block/" + number));
        if (!usbDevice.isEmpty()) {
            ASSERT_TRUE(
                QFile::link(root() + "/bus/usb", devices() + '/' + usbDevice + "/subsystem"));
        }
        // Every level has a subsystem; only USB ones count.
        QFile::link(root() + "/bus/scsi", diskFolder + "/subsystem");
    }

    QTemporaryDir dir_;
};

TEST(RemovableBlockDevice, TellsRemovableAndUsbDisksFromFixedOnes) {
    FakeSysfs sysfs;
    const struct {
        unsigned major, minor;
        bool removable;
    } cases[] = {{8, 1, false}, {8, 17, true}, {8, 33, true}, {8, 49, false}, {0, 21, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsRemovableBlockDevice(c.major, c.minor, sysfs.root()), c.removable)
            << c.major << ':' << c.minor;
}

class ScopedVolumesVariable {
public:
    explicit ScopedVolumesVariable(const QByteArray& value) { qputenv("TRACKLARK_VOLUMES", value); }
    ~ScopedVolumesVariable() { qunsetenv("TRACKLARK_VOLUMES"); }
};

TEST(MountedVolumeSource, ListsBlockDeviceMountsSortedByRootThenTheNamedFolders) {
    FakeSysfs sysfs;
    QTemporaryDir work;
    const QString named = work.path() + "/demo device";
    ASSERT_TRUE(QDir().mkpath(named));
    devicetest::WriteFile(work.path() + "/mountinfo",
                          "22 1 8:1 / / rw shared:1 - ext4 /dev/sda1 rw\n"
                          "23 22 0:21 / /proc rw - proc proc rw\n"
                          "30 22 8:33 / /media/z\\040card rw - vfat /dev/sdc rw\n"
                          "31 22 8:17 / /media/ipod rw - vfat /dev/sdb1 rw\n"
                          "32 22 8:49 / /data rw - ext4 /dev/sdd1 rw\n"
                          // pulled out without unmounting: its device is gone
                          "33 22 8:65 / /media/pulled rw - vfat /dev/sde1 rw\n"
                          // sorts behind the temporary folders of the named ones
                          "34 22 8:33 / /zz/card rw - vfat /dev/sdc rw\n");
    // A missing folder and an empty entry are passed over.
    // Named folders come behind every mount, in the order named, even where
    // their paths sort earlier: an attached iPod is tried before a demo device.
    const QString early = work.path() + "/!demo";
    ASSERT_TRUE(QDir().mkpath(early));
    const ScopedVolumesVariable variable(QFile::encodeName(named) +
                                         "::" + "/no/such/folder:" + QFile::encodeName(early));

    const MountedVolumeSource source(work.path() + "/mountinfo", sysfs.root());
    const QList<Volume> expected{
        {"/", false},       {"/data", false}, {"/media/ipod", true}, {"/media/z card", true},
        {"/zz/card", true}, {named, true},    {early, true}};
    EXPECT_EQ(source.Volumes(), expected);
}

TEST(MountedVolumeSource, NamedFolderThatIsAlsoAFixedMountCountsAsRemovable) {
    FakeSysfs sysfs;
    QTemporaryDir work;
    devicetest::WriteFile(work.path() + "/mountinfo", "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
    const ScopedVolumesVariable variable("/");
    const MountedVolumeSource source(work.path() + "/mountinfo", sysfs.root());
    EXPECT_EQ(source.Volumes(), (QList<Volume>{{"/", true}}));
}

}  // namespace

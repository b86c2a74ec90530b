#include "platform/volumes/MountInfo.h"

#include <gtest/gtest.h>

using platform::DecodeMountField;
using platform::MountEntry;
using platform::ParseMountInfo;

namespace {

// Lines as the kernel writes them: optional fields of any number before "-",
// escaped blanks and backslashes, a pseudo file system, a malformed line, and
// a second mount over /mnt/image that hides the first.
const QByteArray sampleMountInfo =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro\n"
    "23 22 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "45 22 8:17 / /media/user/My\\040iPod rw,nosuid,nodev,relatime shared:30 - vfat /dev/sdb1 "
    "rw,uid=1000,codepage=437\n"
    "46 22 8:33 / /mnt/back\\134slash\\011tab rw - ext4 /dev/sdc1 rw\n"
    "47 22 7:0 / /mnt/image ro master:1 propagate_from:2 - iso9660 /dev/loop0 ro\n"
    "this line is not a mount\n"
    "48 22 8:49 / /mnt/image rw - vfat /dev/sd\\040d1 rw\n"
    "49 22 8:50 / /mnt/truncated rw -\n";

TEST(MountInfo, ParsesEveryWellFormedMountAndKeepsTheTopmostOfOneMountPoint) {
    const QList<MountEntry> expected{
        {8, 1, "/", "ext4", "/dev/sda1"},
        {0, 21, "/proc", "proc", "proc"},
        {8, 17, "/media/user/My iPod", "vfat", "/dev/sdb1"},
        {8, 33, "/mnt/back\\slash\ttab", "ext4", "/dev/sdc1"},
        {8, 49, "/mnt/image", "vfat", "/dev/sd d1"},
    };
    EXPECT_EQ(ParseMountInfo(sampleMountInfo), expected);
}

TEST(MountInfo, DecodesOctalEscapesOnly) {
    const struct {
        QByteArray field;
        QByteArray decoded;
    } cases[] = {
        {"plain", "plain"},
        {"a\\040b", "a b"},
        {"\\012new\\011line", "\nnew\tline"},
        {"end\\134", "end\\"},
        {"short\\04", "short\\04"},  // too few digits: kept as written
        {"not\\089octal", "not\\089octal"},
        {"\\303\\251", "\xc3\xa9"},  // bytes of a UTF-8 name
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeMountField(c.field), c.decoded) << c.field.constData();
}

TEST(MountInfo, EmptyTextGivesNoMounts) {
    EXPECT_TRUE(ParseMountInfo({}).isEmpty());
}

}  // namespace

// What the writers learn of a device: its checksum scheme, its GUID and where
// each came from, from device files made in a temporary folder and a fake
// mount table and sysfs for the USB serial number.
#include "db/DeviceChecksum.h"

#include "tests/support/DbImageBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using dbtest::DbImageBuilder;
using dbtest::Playlist;

// Makes the parent folders by dropping the last '/'-separated part of the path. A failed ASSERT
// here returns only from this helper, as gtest fatal assertions do in void functions, so the
// calling test carries on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The 188-byte header puts the 16-bit field at 0x30, byte 48, well inside it. The cases set it to
// 1 where the header alone should select Hash58, and to 0 elsewhere.
QByteArray Database(quint16 schemeField) {
    dbtest::BuiltDb db =
        DbImageBuilder().HeaderSize(188).Playlists({Playlist("iPod").Master()}, 2).Build();
    db.SetU16(0x30, schemeField);
    return db.bytes;
}

// The nested AudioCodecs dict carries its own DBVersion of 99, yet the cases expect schemes from a
// top-level 2, 3, 4, 5 or 9, so only the top-level key decides. FireWireGUID and DBVersion are
// each written only when given.
QByteArray Extended(const char* dbVersion, const char* guid) {
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><dict>\n"
        "<key>BuildID</key><string>0x0C020000</string>\n"
        "<key>AudioCodecs</key><dict><key>DBVersion</key><integer>99</integer></dict>\n";
    if (guid) xml += QByteArray("<key>FireWireGUID</key><string>") + guid + "</string>\n";
    if (dbVersion) xml += QByteArray("<key>DBVersion</key><integer>") + dbVersion + "</integer>\n";
    xml += "</dict></plist>\n";
    // Read from the device, the file often ends in padding.
    return xml + QByteArray(64, '\0');
}

// One row per device layout: which files exist, what they hold, and what InspectDeviceChecksum and
// WriterRefusal must make of them.
struct DeviceCase {
    const char* name;
    const char* sysInfo;  // nullptr: no file
    QByteArray extended;  // empty: no file
    quint16 headerField;
    tldb::ChecksumScheme scheme;
    const char* guidHex;  // "" when none is found
    // Where the GUID came from: "SysInfo", "SysInfoExtended" or "USB serial number", or "" when
    // there is no GUID.
    const char* guidSource;
    // The ModelNumStr value less its first character, so "xB029" gives "B029" and "MA002" gives
    // "A002".
    const char* model;
    // Across the rows, None is never refused, and Hash58 is accepted only once a GUID is found.
    // Hash72 is refused even with a GUID, and HashAB and Unknown are refused as well.
    bool refused;
    QStringList messageParts;  // the refusal names these
};

// gtest calls this to print a parameter, so a failure names the case instead of dumping its bytes.
void PrintTo(const DeviceCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceChecksumCase : public ::testing::TestWithParam<DeviceCase> {};

// Each row builds its own device folder with only the files it names, so a file absent from a row
// is truly absent, not left over from another row.
TEST_P(DeviceChecksumCase, SchemeGuidAndRefusal) {
    const DeviceCase& c = GetParam();
    QTemporaryDir device;
    // The database sits two folders below the device folder, which is why deviceRoot must come out
    // as the device folder itself.
    const QString dbFile = device.filePath("iPod_Control/iTunes/iTunesDB");
    const QByteArray database = Database(c.headerField);
    WriteFile(dbFile, database);
    if (c.sysInfo) WriteFile(device.filePath("iPod_Control/Device/SysInfo"), c.sysInfo);
    if (!c.extended.isEmpty())
        WriteFile(device.filePath("iPod_Control/Device/SysInfoExtended"), c.extended);
    // No USB device behind a temporary folder: an empty sysfs.
    QTemporaryDir sysfs;
    // The mount table named here is never created, so no mount can be found and the GUID can come
    // only from the files.
    const tldb::SystemFiles system{sysfs.filePath("mountinfo"), sysfs.path()};

    const tldb::DeviceChecksumFacts facts =
        tldb::InspectDeviceChecksum(dbFile, tldb::ByteView(database), system);

    EXPECT_EQ(facts.deviceRoot, QDir(device.path()).absolutePath());
    EXPECT_EQ(facts.scheme, c.scheme);
    EXPECT_EQ(facts.guid.toHex().toUpper(), QByteArray(c.guidHex));
    EXPECT_EQ(facts.guidSource, QString::fromLatin1(c.guidSource));
    EXPECT_EQ(facts.modelNumber, QString::fromLatin1(c.model));
    EXPECT_EQ(facts.WritersMustRefuse(), c.refused);
    const QString refusal = tldb::WriterRefusal(facts);
    EXPECT_EQ(refusal.isEmpty(), !c.refused) << refusal.toStdString();
    for (const QString& part : c.messageParts)
        EXPECT_TRUE(refusal.contains(part))
            << refusal.toStdString() << " lacks " << part.toStdString();
}

using S = tldb::ChecksumScheme;
// Shared by the rows where SysInfo both names model B029 and holds the GUID in 0x-prefixed hex.
const char* const kClassicWithGuid = "ModelNumStr: xB029\nFirewireGuid: 0x000A27001A2B3C4D\n";

// Read together, the rows show where the scheme comes from. A top-level DBVersion in
// SysInfoExtended gives it with no SysInfo present: 2 gives None, 4 Hash72, 5 HashAB and 9
// Unknown. Otherwise the model gives it: B029 gives Hash58, C027 Hash72 and A002 None. A header
// field of 1 keeps Hash58 even for model A002, and gives Hash58 on its own. A GUID in SysInfo is
// used when SysInfoExtended names none.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceChecksumCase,
    ::testing::Values(DeviceCase{"classic_with_guid",
                                 kClassicWithGuid,
                                 {},
                                 0,
                                 S::Hash58,
                                 "000A27001A2B3C4D",
                                 "SysInfo",
                                 "B029",
                                 false,
                                 {}},
                      DeviceCase{"classic_without_guid",
                                 "ModelNumStr: xB029\n",
                                 {},
                                 0,
                                 S::Hash58,
                                 "",
                                 "",
                                 "B029",
                                 true,
                                 {"iPod classic", "B029", "checksum", "FirewireGuid", "SysInfo"}},
                      DeviceCase{"nano4g_guid_in_extended",
                                 "ModelNumStr: xB598\n",
                                 Extended("3", "000A2700ABCDEF01"),
                                 0,
                                 S::Hash58,
                                 "000A2700ABCDEF01",
                                 "SysInfoExtended",
                                 "B598",
                                 false,
                                 {}},
                      DeviceCase{"extended_dbversion_4_over_header_0",
                                 nullptr,
                                 Extended("4", "000A2700ABCDEF01"),
                                 0,
                                 S::Hash72,
                                 "000A2700ABCDEF01",
                                 "SysInfoExtended",
                                 "",
                                 true,
                                 {"hash72", "DBVersion 4", "checksum"}},
                      DeviceCase{"extended_dbversion_5",
                                 nullptr,
                                 Extended("5", nullptr),
                                 0,
                                 S::HashAB,
                                 "",
                                 "",
                                 "",
                                 true,
                                 {"hashAB"}},
                      DeviceCase{"extended_unknown_version",
                                 nullptr,
                                 Extended("9", nullptr),
                                 0,
                                 S::Unknown,
                                 "",
                                 "",
                                 "",
                                 true,
                                 {"DBVersion 9", "checksum"}},
                      DeviceCase{"extended_says_none",
                                 nullptr,
                                 Extended("2", nullptr),
                                 0,
                                 S::None,
                                 "",
                                 "",
                                 "",
                                 false,
                                 {}},
                      DeviceCase{"extended_without_guid_sysinfo_has_it",
                                 kClassicWithGuid,
                                 Extended("3", nullptr),
                                 0,
                                 S::Hash58,
                                 "000A27001A2B3C4D",
                                 "SysInfo",
                                 "B029",
                                 false,
                                 {}},
                      DeviceCase{"nano5g_model",
                                 "ModelNumStr: xC027\nFirewireGuid: 0x000A27001A2B3C4D\n",
                                 {},
                                 0,
                                 S::Hash72,
                                 "000A27001A2B3C4D",
                                 "SysInfo",
                                 "C027",
                                 true,
                                 {"iPod nano (5th generation)", "hash72"}},
                      DeviceCase{"video_model_needs_nothing",
                                 "ModelNumStr: MA002\n",
                                 {},
                                 0,
                                 S::None,
                                 "",
                                 "",
                                 "A002",
                                 false,
                                 {}},
                      DeviceCase{"header_only_says_hash58",
                                 nullptr,
                                 {},
                                 1,
                                 S::Hash58,
                                 "",
                                 "",
                                 "",
                                 true,
                                 {"hash58", "field 0x30", "FirewireGuid"}},
                      DeviceCase{"header_hash58_kept_over_an_old_model",
                                 "ModelNumStr: xA002\nFirewireGuid: 0x000A27001A2B3C4D\n",
                                 {},
                                 1,
                                 S::Hash58,
                                 "000A27001A2B3C4D",
                                 "SysInfo",
                                 "A002",
                                 false,
                                 {}},
                      DeviceCase{"nothing_at_all", nullptr, {}, 0, S::None, "", "", "", false, {}}),
    [](const ::testing::TestParamInfo<DeviceCase>& c) { return std::string(c.param.name); });

// Every folder and file name is upper case here, yet the scheme and GUID source still come from
// SYSINFO, so letter case is ignored at each level.
TEST(DeviceChecksum, FindsTheDeviceFilesInAnyLetterCase) {
    QTemporaryDir device;
    const QString dbFile = device.filePath("IPOD_CONTROL/ITUNES/ITUNESDB");
    const QByteArray database = Database(0);
    WriteFile(dbFile, database);
    WriteFile(device.filePath("IPOD_CONTROL/DEVICE/SYSINFO"), kClassicWithGuid);
    QTemporaryDir sysfs;
    const tldb::DeviceChecksumFacts facts = tldb::InspectDeviceChecksum(
        dbFile, tldb::ByteView(database), {sysfs.filePath("mountinfo"), sysfs.path()});
    EXPECT_EQ(facts.scheme, S::Hash58);
    EXPECT_EQ(facts.guidSource, "SysInfo");
}

TEST(DeviceChecksum, ALooseFileIsJudgedByItsHeaderAndNamesWhyNoGuidCanBeFound) {
    // The database sits in a plain temporary file outside any iPod_Control/iTunes folders, so no
    // device root is found and only the header field of 1 gives Hash58. The refusal then names the
    // folders the database would have to sit in.
    dbtest::TempDb file(Database(1));
    const tldb::DeviceChecksumFacts facts =
        tldb::InspectDeviceChecksum(file.path(), tldb::ByteView(file.ReadBack()));
    EXPECT_TRUE(facts.deviceRoot.isEmpty());
    EXPECT_EQ(facts.scheme, S::Hash58);
    EXPECT_TRUE(tldb::WriterRefusal(facts).contains("iPod_Control/iTunes"));
}

// The USB serial number of the disk behind the device's mount: a fake mount
// table and sysfs shaped like the kernel's (partition, disk, SCSI levels, USB
// interface, USB device with "serial").
class FakeUsbDisk {
public:
    // Lays out the chain a lookup by mount point can follow. Mountinfo ties the mount point to
    // device 8:18, the sysfs dev/block link for 8:18 leads to the partition folder, and the USB
    // device folder above interface 1-1:1.0 holds "serial". With onUsb false, the subsystem links
    // and the serial are left out, so nothing on the chain is marked as USB.
    explicit FakeUsbDisk(const QString& mountPoint, bool onUsb = true) {
        const QString usbDevice = devices() + "/pci0000:00/usb1/1-1";
        const QString partition = usbDevice + "/1-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb/sdb2";
        QDir().mkpath(partition);
        QDir().mkpath(sys_.path() + "/bus/usb");
        QDir().mkpath(sys_.path() + "/dev/block");
        // The link is named for major 8, minor 18, the kernel's numbering for sdb2, the second
        // partition of the second SCSI disk. It matches the device field of the mount line below.
        QFile::link(partition, sys_.path() + "/dev/block/8:18");
        if (onUsb) {
            // QFile::link makes the second path a link to the first, so both the USB device and
            // its interface name the usb bus as their subsystem.
            QFile::link(sys_.path() + "/bus/usb", usbDevice + "/subsystem");
            QFile::link(sys_.path() + "/bus/usb", usbDevice + "/1-1:1.0/subsystem");
            // The expected GUID lacks this trailing newline.
            WriteFile(usbDevice + "/serial", "000A2700138A4C2B\n");
        }
        // Spaces in the mount point are written as \040, the octal escape the kernel uses in
        // mountinfo, so "my ipod" has to be unescaped before it can match. The first line is an
        // unrelated root mount.
        WriteFile(mountInfo(),
                  "22 1 8:1 / / rw shared:1 - ext4 /dev/sda1 rw\n"
                  "36 22 8:18 / " +
                      mountPoint.toUtf8().replace(" ", "\\040") +
                      " rw,relatime - vfat /dev/sdb2 rw\n");
    }
    // The mount table and sysfs root to pass to InspectDeviceChecksum. Both live in this object's
    // temporary folder, which is removed along with the object.
    tldb::SystemFiles System() const { return {mountInfo(), sys_.path()}; }

private:
    QString devices() const { return sys_.path() + "/devices"; }
    QString mountInfo() const { return sys_.path() + "/mountinfo"; }
    QTemporaryDir sys_;
};

TEST(DeviceChecksum, TakesTheUsbSerialNumberWhenNoFileNamesTheGuid) {
    QTemporaryDir work;
    // The space in the folder name exercises the \040 escape in the fake mount table.
    const QString root = work.filePath("my ipod");
    const QString dbFile = root + "/iPod_Control/iTunes/iTunesDB";
    const QByteArray database = Database(0);
    WriteFile(dbFile, database);
    // SysInfo gives model B147 but no GUID, so the scheme is Hash58 while the GUID has to come
    // from the USB serial number.
    WriteFile(root + "/iPod_Control/Device/SysInfo", "ModelNumStr: xB147\n");

    // canonicalFilePath resolves symbolic links in the temporary path, so the mount point written
    // to the fake table is the resolved one.
    const FakeUsbDisk usb(QFileInfo(root).canonicalFilePath());
    const tldb::DeviceChecksumFacts facts =
        tldb::InspectDeviceChecksum(dbFile, tldb::ByteView(database), usb.System());
    EXPECT_EQ(facts.scheme, S::Hash58);
    EXPECT_EQ(facts.guid.toHex().toUpper(), QByteArray("000A2700138A4C2B"));
    EXPECT_EQ(facts.guidSource, "USB serial number");
    EXPECT_FALSE(facts.WritersMustRefuse());

    // Same disk layout without the USB links and serial: no GUID is found, and with the Hash58
    // scheme writers must refuse.
    const FakeUsbDisk notUsb(QFileInfo(root).canonicalFilePath(), false);
    const tldb::DeviceChecksumFacts without =
        tldb::InspectDeviceChecksum(dbFile, tldb::ByteView(database), notUsb.System());
    EXPECT_TRUE(without.guid.isEmpty());
    EXPECT_TRUE(without.WritersMustRefuse());
}

}  // namespace

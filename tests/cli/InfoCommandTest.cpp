// tracklark-db info on each kind of device: what it prints and its exit code.
#include "tests/cli/CliRunner.h"
#include "tests/support/DbImageBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using dbtest::DbImageBuilder;
using dbtest::Playlist;
using dbtest::Track;

// Creates the parent folders first. An ASSERT in a void helper only returns from the helper, so a
// failed write is recorded as a failure but does not stop the calling test.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

// Two tracks with 244-byte headers and two playlists under a 188-byte header; the
// header_counts_missing_sections case passes sectionCount 4 against the two sections the file
// holds.
QByteArray Database(quint16 schemeField = 0, std::optional<quint32> sectionCount = {}) {
    DbImageBuilder builder;
    builder.HeaderSize(188)
        .Tracks({Track(5).HeaderSize(244), Track(7).HeaderSize(244)})
        .Playlists({Playlist("iPod").Master().Items({5, 7}), Playlist("Mix").Items({7})}, 2);
    if (sectionCount) builder.SectionCount(*sectionCount);
    dbtest::BuiltDb db = builder.Build();
    // schemeField is written straight into the built bytes at 0x30; the loose-file case expects
    // value 1 there to mean hash58.
    db.SetU16(0x30, schemeField);
    return db.bytes;
}

// A Play Counts file: a 0x60-byte header tagged mhdp, with 0x60 at offset 4, 0x10 at offset 8 and
// the claimed count at offset 12, followed by entriesPresent zeroed 0x10-byte entries. For
// example, PlayCounts(3, 1) claims 3 entries but holds only one.
QByteArray PlayCounts(quint32 count, quint32 entriesPresent) {
    QByteArray bytes(0x60, '\0');
    bytes.replace(0, 4, "mhdp");
    qToLittleEndian<quint32>(0x60, bytes.data() + 4);
    qToLittleEndian<quint32>(0x10, bytes.data() + 8);
    qToLittleEndian<quint32>(count, bytes.data() + 12);
    return bytes + QByteArray(0x10 * entriesPresent, '\0');
}

struct InfoCase {
    const char* name;
    // Files below the device root, by relative path; "iPod_Control/iTunes/iTunesDB"
    // names the database.
    std::vector<std::pair<QString, QByteArray>> files;
    bool loose;  // pass the database file itself, copied outside any device folder
    int exitCode;
    QStringList lines;  // lines stdout holds
};

// Lets gtest print a failing parameter by its case name instead of its raw bytes.
void PrintTo(const InfoCase& c, std::ostream* os) {
    *os << c.name;
}

class InfoCommand : public ::testing::TestWithParam<InfoCase> {};

// Writes the case's files under a fresh root, then runs info on that root or, for a loose case, on
// a copy of the database placed elsewhere.
TEST_P(InfoCommand, PrintsWhatTheWritersKnowAndWhetherTheyAccept) {
    const InfoCase& c = GetParam();
    QTemporaryDir root;
    for (const auto& [relative, bytes] : c.files)
        WriteFile(root.filePath(relative), bytes);
    // Declared outside the branch so that the copy survives until the run ends.
    const QString argument = c.loose ? root.filePath("iPod_Control/iTunes/iTunesDB") : root.path();
    QTemporaryDir loose;
    QString target = argument;
    if (c.loose) {
        target = loose.filePath("copy.itdb");
        ASSERT_TRUE(QFile::copy(argument, target));
    }

    const clitest::CliResult result = clitest::RunTrackLarkDb({"info", target});

    EXPECT_FALSE(result.crashed);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.out.toStdString() << result.err.toStdString();
    // Each expected line is matched as a substring, so a line ending in a newline must match
    // whole, while one without a newline, such as a refusal reason, may be a prefix.
    for (const QString& line : c.lines)
        EXPECT_TRUE(result.out.contains(line.toUtf8()))
            << result.out.toStdString() << "lacks: " << line.toStdString();
}

const QString kDb = QStringLiteral("iPod_Control/iTunes/iTunesDB");
const QString kSysInfo = QStringLiteral("iPod_Control/Device/SysInfo");
const QString kExtended = QStringLiteral("iPod_Control/Device/SysInfoExtended");
// A model number xB029 together with a FireWire GUID, the pair the accepted classic case needs.
const QByteArray kClassic = "ModelNumStr: xB029\nFirewireGuid: 0x000A27001A2B3C4D\n";

// A classic with a GUID, play counts and header scheme 1 is accepted, and without the GUID it is
// refused; DBVersion 4 calls for hash72 and is refused; no device files means no checksum; an
// overstated Play Counts file is ignored; a loose copy is refused; iTunesSD or an iOS library is
// refused. Each test is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Devices, InfoCommand,
    ::testing::Values(
        InfoCase{"classic_with_guid_and_play_counts",
                 {{kDb, Database(1)},
                  {kSysInfo, kClassic},
                  {"iPod_Control/iTunes/Play Counts", PlayCounts(2, 2)}},
                 false,
                 0,
                 {"model: iPod classic (B029)\n",
                  "checksum: hash58 (from SysInfo (ModelNumStr xB029))\n",
                  "guid: 000A27001A2B3C4D (from SysInfo)\n", "tracks: 2\n", "playlists: 2\n",
                  "play counts: 2 entries pending\n", "writers: accept\n"}},
        InfoCase{"classic_without_guid",
                 {{kDb, Database()}, {kSysInfo, "ModelNumStr: xB029\n"}},
                 false,
                 2,
                 {"guid: not found\n", "writers: refuse: this iPod classic (model B029)",
                  "FirewireGuid"}},
        InfoCase{
            "sysinfo_extended_dbversion_4",
            {{kDb, Database()},
             {kExtended, "<plist><dict><key>DBVersion</key><integer>4</integer></dict></plist>"}},
            false,
            2,
            {"checksum: hash72 (from SysInfoExtended (DBVersion 4))\n", "writers: refuse:"}},
        InfoCase{"older_ipod",
                 {{kDb, Database()}},
                 false,
                 0,
                 {"model: unknown\n", "checksum: none\n", "guid: not needed\n",
                  "play counts: none\n", "writers: accept\n"}},
        InfoCase{"damaged_play_counts",
                 {{kDb, Database()}, {"iPod_Control/iTunes/Play Counts", PlayCounts(3, 1)}},
                 false,
                 0,
                 {"play counts: Play Counts file ignored: 3 entries", "writers: accept\n"}},
        InfoCase{"loose_file_with_checksum",
                 {{kDb, Database(1)}},
                 true,
                 2,
                 {"device: none (a loose file)\n",
                  "checksum: hash58 (from database header (field 0x30 = 1))\n"}},
        InfoCase{"header_counts_missing_sections",
                 {{kDb, Database(0, 4)}},
                 false,
                 2,
                 {"writers: refuse:", "counts 4 sections, the file holds 2"}},
        InfoCase{"shuffle",
                 {{"iPod_Control/iTunes/iTunesSD", QByteArray(64, '\0')}},
                 false,
                 2,
                 {"writers: refuse: this iPod shuffle keeps its songs in iTunesSD"}},
        InfoCase{"ios",
                 {{"iTunes_Control/iTunes/iTunes Library.itlp/Library.itdb", "SQLite"}},
                 false,
                 2,
                 {"writers: refuse: this is an iOS device"}}),
    [](const ::testing::TestParamInfo<InfoCase>& c) { return std::string(c.param.name); });

}  // namespace

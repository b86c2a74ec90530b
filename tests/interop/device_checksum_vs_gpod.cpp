// Checksummed devices against libgpod: our hash58 of a database libgpod sealed
// for a device equals libgpod's; every command of tracklark-db keeps the
// checksum valid on such a device; devices the writers cannot serve are
// refused byte for byte; the device's Play Counts are merged into the same
// tracks libgpod credits them to, also across a delete and an add.
#include "tests/interop/support/GpodReader.h"
#include "tests/interop/support/GpodWriter.h"

#include "db/ByteView.h"
#include "db/DeviceChecksum.h"
#include "db/Hash58.h"
#include "platform/ProgramFolder.h"

#include "tests/support/PcmWav.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>

using namespace gpodtest;

namespace {

// Hex text of the GUID; QByteArray::fromHex turns it into the eight bytes hash58 is computed with.
const char* const kGuid = "000A27001A2B3C4D";
// SysInfo for the classic cases, with the GUID on its FirewireGuid line.
const QByteArray kClassicSysInfo =
    QByteArray("ModelNumStr: xB029\nFirewireGuid: 0x") + kGuid + "\n";

struct CliRun {
    int exitCode = -1;
    QByteArray out, err;
};

// exitCode stays -1 when the program times out after 60 seconds, crashes or fails to start, so
// tests expecting 0 or 2 fail; both output streams are read in every case.
CliRun RunTrackLarkDb(const QStringList& arguments) {
    QProcess process;
    process.start(platform::ProgramFolder() + QStringLiteral("tracklark-db"), arguments);
    CliRun run;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Creates the parent folders first; a failed ASSERT here ends only this helper, and the calling
// test goes on with the failure recorded.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        << path.toStdString();
}

// Returns an empty array when the file cannot be opened.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A SysInfoExtended plist with the given GUID and DBVersion; version 3 is expected to be sealed
// with hash58 below, version 4 refused with a message naming hash72.
QByteArray Extended(int dbVersion, const char* guid) {
    return QByteArray(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
               "<key>FireWireGUID</key><string>") +
           guid + "</string>\n<key>DBVersion</key><integer>" + QByteArray::number(dbVersion) +
           "</integer>\n</dict></plist>\n";
}

// Three tracks Alpha, Beta and Gamma of 1000 bytes each with ratings 20, 40 and 60; Mix holds
// track indices 0 and 2, Alpha and Gamma, and Other is empty.
GpodDatabase Library() {
    GpodDatabase library;
    const char* titles[] = {"Alpha", "Beta", "Gamma"};
    quint32 rating = 20;
    for (const char* title : titles) {
        GpodTrack track;
        track.title = QString::fromLatin1(title);
        track.artist = QStringLiteral("Artist");
        track.fileType = QStringLiteral("MPEG audio file");
        track.location = QStringLiteral(":iPod_Control:Music:F00:%1.mp3").arg(title);
        track.size = 1000;
        track.rating = rating;
        rating += 20;
        library.tracks.push_back(track);
    }
    GpodPlaylist mix;
    mix.title = QStringLiteral("Mix");
    mix.members = {0, 2};
    GpodPlaylist other;
    other.title = QStringLiteral("Other");
    library.playlists = {mix, other};
    return library;
}

// A device folder with the given device files and a database written by libgpod
// for it (sealed when the files tell libgpod to), or unsealed when `sealed` is false.
class GpodDevice {
public:
    GpodDevice(const QByteArray& sysInfo, const QByteArray& extended, bool sealed = true) {
        // Folders first, then the device files only when given, so a case may supply SysInfo,
        // SysInfoExtended or both.
        QDir().mkpath(dir_.filePath("iPod_Control/iTunes"));
        QDir().mkpath(dir_.filePath("iPod_Control/Music/F00"));
        if (!sysInfo.isEmpty()) WriteFile(dir_.filePath("iPod_Control/Device/SysInfo"), sysInfo);
        if (!extended.isEmpty())
            WriteFile(dir_.filePath("iPod_Control/Device/SysInfoExtended"), extended);
        // With sealed, libgpod writes for the device at the root and seals when the device files
        // call for it; otherwise it writes the file alone, unsealed; any error text is kept for
        // the test to assert empty.
        error_ =
            sealed ? WriteWithGpodOnDevice(Library(), Root()) : WriteWithGpod(Library(), DbFile());
    }
    QString Root() const { return dir_.path(); }
    QString DbFile() const { return dir_.filePath("iPod_Control/iTunes/iTunesDB"); }
    QString PlayCounts() const { return dir_.filePath("iPod_Control/iTunes/Play Counts"); }
    const QString& Error() const { return error_; }
    QByteArray Bytes() const { return ReadFile(DbFile()); }
    // The GUID our checksum inspection reports for this database file, so the tests check it
    // rather than assume it.
    QByteArray Guid() const {
        const QByteArray bytes = Bytes();
        return tldb::InspectDeviceChecksum(DbFile(), tldb::ByteView(bytes)).guid;
    }

private:
    QTemporaryDir dir_;
    QString error_;
};

struct SealCase {
    const char* name;
    QByteArray sysInfo, extended;
    const char* guid;
};

class Hash58VsGpod : public ::testing::TestWithParam<SealCase> {};

TEST_P(Hash58VsGpod, OurChecksumOfLibgpodsFileIsLibgpods) {
    const SealCase& c = GetParam();
    const GpodDevice device(c.sysInfo, c.extended);
    ASSERT_EQ(device.Error(), QString());
    const QByteArray bytes = device.Bytes();
    // A sealed file carries 1 in the 16-bit field at 0x30; had libgpod left it unsealed, the hash
    // comparison would prove nothing.
    ASSERT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 0x30), 1) << "libgpod did not seal";
    const QByteArray guid = device.Guid();
    EXPECT_EQ(guid.toHex().toUpper(), QByteArray(c.guid));
    // Our hash over the file must equal the 20 bytes libgpod stored at 0x58.
    EXPECT_EQ(tldb::ComputeHash58(bytes, guid).toHex(), bytes.mid(0x58, 20).toHex());
    EXPECT_TRUE(tldb::HasValidHash58(bytes, guid));
    // Sealing the file again leaves it byte for byte.
    QByteArray resealed = bytes;
    tldb::WriteHash58(resealed, guid);
    EXPECT_EQ(resealed, bytes);
}

// The GUIDs come from SysInfo in three cases and from SysInfoExtended in one; each case name
// becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Devices, Hash58VsGpod,
    ::testing::Values(SealCase{"classic", kClassicSysInfo, {}, kGuid},
                      SealCase{"nano3g_zero_bytes_in_pairs",
                               "ModelNumStr: xA978\nFirewireGuid: 0x00FF00FF12345678\n",
                               {},
                               "00FF00FF12345678"},
                      SealCase{"nano4g_all_ones",
                               "ModelNumStr: xB480\nFirewireGuid: 0xFFFFFFFFFFFFFFFF\n",
                               {},
                               "FFFFFFFFFFFFFFFF"},
                      SealCase{"sysinfo_extended_dbversion_3",
                               {},
                               Extended(3, "000A2700138A4C2B"),
                               "000A2700138A4C2B"}),
    [](const ::testing::TestParamInfo<SealCase>& c) { return std::string(c.param.name); });

// tracks and playlists are the counts libgpod must parse after the command, the master playlist
// included.
struct CommandCase {
    const char* name;
    QStringList arguments;  // "ROOT" stands for the device, "WAV" for a music file
    std::size_t tracks, playlists;
};

// Lets gtest print the case by its name instead of its bytes.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

// replaceInStrings replaces inside every argument, so "ROOT" and "WAV" are swapped for the device
// folder and the music file wherever they appear.
QStringList Substituted(QStringList arguments, const QString& root, const QString& wav) {
    arguments.replaceInStrings(QStringLiteral("ROOT"), root);
    arguments.replaceInStrings(QStringLiteral("WAV"), wav);
    return arguments;
}

// libgpod numbers the tracks 52, 53, 54; the master and two playlists.
const std::vector<CommandCase> kCommands = {
    {"new_playlist", {"new-playlist", "ROOT"}, 3, 4},
    {"rename_playlist", {"rename-playlist", "ROOT", "Mix", "Summer Mix"}, 3, 3},
    {"delete_playlist", {"delete-playlist", "ROOT", "Mix"}, 3, 2},
    {"add_to_playlist", {"add-to-playlist", "ROOT", "Other", "53"}, 3, 3},
    {"set_rating", {"set-rating", "ROOT", "52", "80"}, 3, 3},
    {"set_info", {"set-info", "ROOT", "52", "--genre", "Rock"}, 3, 3},
    {"delete_songs", {"delete-songs", "ROOT", "53"}, 2, 3},
    {"add", {"add", "ROOT", "WAV"}, 4, 3},
};

class CommandOnClassic : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandOnClassic, KeepsAValidChecksumThatLibgpodReads) {
    const GpodDevice device(kClassicSysInfo, {});
    ASSERT_EQ(device.Error(), QString());
    const QByteArray before = device.Bytes();
    QTemporaryDir sources;
    const QString wav = sources.filePath("Quiet Tone.wav");
    WriteFile(wav, dbtest::PcmWav(22050, 1, 0.5));

    const CliRun run = RunTrackLarkDb(Substituted(GetParam().arguments, device.Root(), wav));

    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray after = device.Bytes();
    // The bytes must change, so a command that wrote nothing cannot pass on a checksum that was
    // already valid.
    EXPECT_NE(after, before);
    // The checksum must be valid for the classic GUID after our writer, libgpod must still parse
    // the file, and our check command must accept it.
    EXPECT_TRUE(tldb::HasValidHash58(after, QByteArray::fromHex(kGuid)));
    GpodDatabase parsed;
    ASSERT_EQ(ParseWithGpod(device.DbFile(), parsed), QString());
    EXPECT_EQ(parsed.tracks.size(), GetParam().tracks);
    EXPECT_EQ(parsed.playlists.size(), GetParam().playlists);
    EXPECT_EQ(RunTrackLarkDb({"check", device.DbFile()}).exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandOnClassic, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<CommandCase>& c) {
                             return std::string(c.param.name);
                         });

TEST(InitOnClassic, TheNewDatabaseIsSealedAndTheWritersGoOnFromIt) {
    QTemporaryDir root;
    WriteFile(root.filePath("iPod_Control/Device/SysInfo"), kClassicSysInfo);
    // init on a device that has only SysInfo creates the database.
    CliRun run = RunTrackLarkDb({"init", root.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString dbFile = root.filePath("iPod_Control/iTunes/iTunesDB");
    EXPECT_TRUE(tldb::HasValidHash58(ReadFile(dbFile), QByteArray::fromHex(kGuid)));
    run = RunTrackLarkDb({"new-playlist", root.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(tldb::HasValidHash58(ReadFile(dbFile), QByteArray::fromHex(kGuid)));
    GpodDatabase parsed;
    ASSERT_EQ(ParseWithGpod(dbFile, parsed), QString());
    // init's master playlist plus the one new-playlist made.
    EXPECT_EQ(parsed.playlists.size(), 2u);

    // Without the GUID nothing is created.
    QTemporaryDir bare;
    // SysInfo with the model but no FirewireGuid line.
    WriteFile(bare.filePath("iPod_Control/Device/SysInfo"), "ModelNumStr: xB029\n");
    run = RunTrackLarkDb({"init", bare.path()});
    // A refusal exits with 2, names the missing FirewireGuid and leaves no iTunes folder behind.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("FirewireGuid")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(bare.filePath("iPod_Control/iTunes")));
}

struct RefusedDevice {
    const char* name;
    QByteArray sysInfo, extended;
    QByteArray messagePart;
};

void PrintTo(const RefusedDevice& c, std::ostream* os) {
    *os << c.name;
}

class RefusedByEveryCommand : public ::testing::TestWithParam<RefusedDevice> {};

TEST_P(RefusedByEveryCommand, ExitTwoAndTheFileByteForByte) {
    const RefusedDevice& c = GetParam();
    // libgpod writes it unsealed (header field 0), as a tool unaware of the model would.
    const GpodDevice device(c.sysInfo, c.extended, false);
    ASSERT_EQ(device.Error(), QString());
    const QByteArray before = device.Bytes();
    // Confirms the file starts unsealed, with 0 in the field at 0x30.
    ASSERT_EQ(qFromLittleEndian<quint16>(before.constData() + 0x30), 0);
    // The modification time is checked too, so a rewrite with the same bytes would still show.
    const QDateTime stamp = QFileInfo(device.DbFile()).lastModified();
    QTemporaryDir sources;
    const QString wav = sources.filePath("Quiet Tone.wav");
    WriteFile(wav, dbtest::PcmWav(22050, 1, 0.5));

    // Every command of kCommands, add included, must refuse with exit code 2 and the case's
    // message, leaving the bytes and the time as they were.
    for (const CommandCase& command : kCommands) {
        SCOPED_TRACE(command.name);
        const CliRun run = RunTrackLarkDb(Substituted(command.arguments, device.Root(), wav));
        EXPECT_EQ(run.exitCode, 2) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(c.messagePart)) << run.err.toStdString();
        EXPECT_EQ(device.Bytes(), before);
        EXPECT_EQ(QFileInfo(device.DbFile()).lastModified(), stamp);
    }
    // Nothing was copied onto the device either.
    EXPECT_TRUE(QDir(device.Root() + "/iPod_Control/Music/F00").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, RefusedByEveryCommand,
    ::testing::Values(
        RefusedDevice{"classic_without_guid", "ModelNumStr: xB029\n", {}, "FirewireGuid"},
        RefusedDevice{
            "sysinfo_extended_dbversion_4", {}, Extended(4, "000A2700138A4C2B"), "hash72"}),
    [](const ::testing::TestParamInfo<RefusedDevice>& c) { return std::string(c.param.name); });

// A Play Counts file with 28-byte entries.
struct Played {
    // The five values an entry carries; fields a test leaves out stay zero.
    quint32 plays = 0, lastPlayed = 0, bookmark = 0, rating = 0, skips = 0;
};

QByteArray PlayCountsFile(const std::vector<Played>& entries) {
    // Header of 0x60 bytes: "mhdp", the header length 0x60 at 4, the entry size 0x1C at 8 and the
    // entry count at 12, all little-endian.
    QByteArray bytes(0x60, '\0');
    bytes.replace(0, 4, "mhdp");
    qToLittleEndian<quint32>(0x60, bytes.data() + 4);
    qToLittleEndian<quint32>(0x1C, bytes.data() + 8);
    qToLittleEndian<quint32>(static_cast<quint32>(entries.size()), bytes.data() + 12);
    for (const Played& p : entries) {
        QByteArray entry(0x1C, '\0');
        // Each 28-byte entry holds six 32-bit fields, plays, lastPlayed, bookmark, rating, a zero
        // and skips, then four zero bytes; three entries make 0x60 + 3 × 0x1C = 180 bytes.
        const quint32 fields[] = {p.plays, p.lastPlayed, p.bookmark, p.rating, 0, p.skips};
        for (int i = 0; i < 6; ++i)
            qToLittleEndian<quint32>(fields[i], entry.data() + 4 * i);
        bytes += entry;
    }
    return bytes;
}

// First track with exactly this title, or nullptr.
const GpodTrack* ByTitle(const GpodDatabase& db, const QString& title) {
    auto it = std::find_if(db.tracks.begin(), db.tracks.end(),
                           [&](const GpodTrack& t) { return t.title == title; });
    return it == db.tracks.end() ? nullptr : &*it;
}

// What libgpod credits to each title with the Play Counts file in place must be
// what our merge wrote, once the file is retired.
void ExpectSamePlayFacts(const GpodDatabase& expected, const GpodDatabase& actual,
                         const QStringList& titles) {
    for (const QString& title : titles) {
        SCOPED_TRACE(title.toStdString());
        const GpodTrack* e = ByTitle(expected, title);
        const GpodTrack* a = ByTitle(actual, title);
        // A title missing from either database stops this helper; the comparison covers all play
        // facts including the application rating.
        ASSERT_TRUE(e && a);
        EXPECT_EQ(a->plays, e->plays);
        EXPECT_EQ(a->lastPlayed, e->lastPlayed);
        EXPECT_EQ(a->bookmarkMs, e->bookmarkMs);
        EXPECT_EQ(a->rating, e->rating);
        EXPECT_EQ(a->applicationRating, e->applicationRating);
        EXPECT_EQ(a->skips, e->skips);
    }
}

TEST(PlayCountsVsGpod, MergedIntoTheTracksLibgpodCreditsAcrossADeleteAndAnAdd) {
    const GpodDevice device(kClassicSysInfo, {});
    ASSERT_EQ(device.Error(), QString());
    // A fixed lastPlayed value; the entries use it and offsets of 60, 120 and 180 from it, so each
    // lastPlayed differs.
    const quint32 macNow = 0xE0000000;
    // Alpha, Beta, Gamma in track list order (ratings 20, 40, 60).
    WriteFile(
        device.PlayCounts(),
        PlayCountsFile({{3, macNow, 0, 100, 1}, {1, 0, 2000, 40, 0}, {0, macNow + 60, 0, 0, 2}}));
    // What libgpod reads with the Play Counts file present, used as the expected facts.
    GpodDatabase expected;
    ASSERT_EQ(ParseWithGpod(device.DbFile(), expected), QString());
    // Alpha's three plays show libgpod applied the Play Counts file, so the comparison below is
    // not between untouched tracks.
    ASSERT_EQ(ByTitle(expected, "Alpha")->plays, 3u);  // libgpod did read it

    // Beta (id 53) goes: Gamma moves up to Beta's place in the track list.
    CliRun run = RunTrackLarkDb({"delete-songs", device.Root(), "53"});
    // After merging, delete-songs retires Play Counts under the .bak name.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(device.PlayCounts()));
    EXPECT_TRUE(QFile::exists(device.PlayCounts() + ".bak"));
    GpodDatabase merged;
    ASSERT_EQ(ParseWithGpod(device.DbFile(), merged), QString());
    // Gamma must get the third entry's facts even though it now sits second in the track list.
    ExpectSamePlayFacts(expected, merged, {"Alpha", "Gamma"});
    EXPECT_TRUE(tldb::HasValidHash58(device.Bytes(), QByteArray::fromHex(kGuid)));

    // The device played again: entries for Alpha and Gamma, then a song is added.
    WriteFile(device.PlayCounts(),
              PlayCountsFile({{1, macNow + 120, 0, 100, 0}, {2, macNow + 180, 500, 80, 0}}));
    // Reparsing with the new two-entry file, which follows the current order Alpha then Gamma,
    // gives the expected facts for the add.
    ASSERT_EQ(ParseWithGpod(device.DbFile(), expected), QString());
    QTemporaryDir sources;
    const QString wav = sources.filePath("Quiet Tone.wav");
    WriteFile(wav, dbtest::PcmWav(22050, 1, 0.5));
    run = RunTrackLarkDb({"add", device.Root(), wav});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The add also merges and retires Play Counts.
    EXPECT_FALSE(QFile::exists(device.PlayCounts()));
    ASSERT_EQ(ParseWithGpod(device.DbFile(), merged), QString());
    ExpectSamePlayFacts(expected, merged, {"Alpha", "Gamma"});
    ASSERT_NE(ByTitle(merged, "Quiet Tone"), nullptr);
    // The new song gets no entry, so its plays stay 0.
    EXPECT_EQ(ByTitle(merged, "Quiet Tone")->plays, 0u);
    // Alpha's 3 merged plays plus the 1 from the second file give 4.
    EXPECT_EQ(ByTitle(merged, "Alpha")->plays, 4u);
    EXPECT_TRUE(tldb::HasValidHash58(device.Bytes(), QByteArray::fromHex(kGuid)));
}

}  // namespace

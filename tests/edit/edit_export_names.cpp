// Names of songs copied out of the device: the name rule as the copy dialog
// offers it, and the mends that keep any tag text inside the chosen folder.
#include "edit/ExportFileName.h"
#include "edit/ExportSongs.h"

#include "tests/edit/EditTestSupport.h"
#include "tests/edit/edit_export_fixtures.h"

#include <gtest/gtest.h>

namespace {

using exporttest::DeviceAndFolder;
using tledit::NamePart;

// One name-rule case: three parts, an entry for ExportDelimiterForEntry, the three tags, the
// song's name on the device and the name expected in the target folder.
struct RuleCase {
    std::string name;
    NamePart first, second, third;
    int delimiterEntry;
    QString title, album, artist, deviceName;
    QString expected;
};

class NameRuleTest : public ::testing::TestWithParam<RuleCase> {};

// Each case is copied for real: the file must appear under the expected name.
TEST_P(NameRuleTest, CopiesUnderTheRuleName) {
    const RuleCase& c = GetParam();
    DeviceAndFolder fixture;
    tledit::ExportRequest request = fixture.Request();
    request.rule.parts = {c.first, c.second, c.third};
    // In these cases entry 0 adds no delimiter, 1 a blank, 2 a dash and 4 an ampersand.
    request.rule.delimiter = tledit::ExportDelimiterForEntry(c.delimiterEntry);
    request.songs = {{{c.title, c.album, c.artist}, fixture.AddSong(c.deviceName, "song bytes")}};

    const tledit::ExportSummary summary = tledit::ExportSongs(request);

    EXPECT_EQ(summary.copied, 1);
    EXPECT_EQ(fixture.TargetEntries(), QStringList{c.expected});
    EXPECT_EQ(fixture.TargetBytes(c.expected), QByteArray("song bytes"));
}

const QString kHello = QStringLiteral("Hello");
const QString kWorld = QStringLiteral("World");
const QString kMe = QStringLiteral("Me");
const QString kUnknow = QStringLiteral("Unknow");
const QString kMp3 = QStringLiteral("ABCD.mp3");

// A None part adds neither text nor delimiter, so Artist, None, Title gives "Me Hello". The
// extension comes from the device name, where a missing one adds nothing, and "&&" in a tag comes
// out as a single "&".
INSTANTIATE_TEST_SUITE_P(
    Rule, NameRuleTest,
    ::testing::Values(RuleCase{"DashAllThree", NamePart::Title, NamePart::Album, NamePart::Artist,
                               2, kHello, kWorld, kMe, kMp3, "Hello-World-Me.mp3"},
                      RuleCase{"SpaceArtistNoneTitle", NamePart::Artist, NamePart::None,
                               NamePart::Title, 1, kHello, kWorld, kMe, kMp3, "Me Hello.mp3"},
                      RuleCase{"TitleAlone", NamePart::Title, NamePart::None, NamePart::None, 3,
                               kHello, kWorld, kMe, kMp3, "Hello.mp3"},
                      RuleCase{"NoDelimiter", NamePart::Title, NamePart::Album, NamePart::None, 0,
                               kHello, kWorld, kMe, kMp3, "HelloWorld.mp3"},
                      RuleCase{"Ampersand", NamePart::Title, NamePart::Album, NamePart::Artist, 4,
                               kHello, kWorld, kMe, kMp3, "Hello&World&Me.mp3"},
                      RuleCase{"ReaderDefaults", NamePart::Title, NamePart::Album, NamePart::Artist,
                               2, kUnknow, kUnknow, kUnknow, kMp3, "Unknow-Unknow-Unknow.mp3"},
                      RuleCase{"KeepsM4a", NamePart::Title, NamePart::Album, NamePart::Artist, 2,
                               kHello, kWorld, kMe, "WXYZ.m4a", "Hello-World-Me.m4a"},
                      RuleCase{"DoubleAmpersandInTag", NamePart::Title, NamePart::None,
                               NamePart::None, 0, "Rock&&Roll", kWorld, kMe, kMp3, "Rock&Roll.mp3"},
                      RuleCase{"SamePartTwice", NamePart::Artist, NamePart::Artist, NamePart::None,
                               2, kHello, kWorld, kMe, kMp3, "Me-Me.mp3"},
                      RuleCase{"NoExtensionOnDevice", NamePart::Title, NamePart::None,
                               NamePart::None, 0, kHello, kWorld, kMe, "ABCD", "Hello"}),
    edittest::CaseName());

struct UnsafeCase {
    std::string name;
    QString title;
    QString expected;
};

class UnsafeNameTest : public ::testing::TestWithParam<UnsafeCase> {};

// Besides the expected entry, the folder around the target must hold only "out", so no name
// escaped it.
TEST_P(UnsafeNameTest, LandsInsideTheFolderUnderAValidName) {
    const UnsafeCase& c = GetParam();
    DeviceAndFolder fixture;
    tledit::ExportRequest request = fixture.Request();
    request.songs = {exporttest::Song(c.title, fixture.AddSong(kMp3, "x"))};

    EXPECT_EQ(tledit::ExportSongs(request).copied, 1);
    EXPECT_EQ(fixture.TargetEntries(), QStringList{c.expected});
    EXPECT_EQ(fixture.BesideTarget(), QStringList{QStringLiteral("out")});
}

INSTANTIATE_TEST_SUITE_P(
    Mends, UnsafeNameTest,
    ::testing::Values(
        UnsafeCase{"Slash", "a/b", "a_b.mp3"}, UnsafeCase{"ParentFolder", "..", "ABCD.mp3"},
        UnsafeCase{"ParentPath", "../../x", ".._.._x.mp3"}, UnsafeCase{"Colon", ":", "_.mp3"},
        UnsafeCase{"DeviceNameAndQuestion", "CON?", "CON_.mp3"},
        UnsafeCase{"DeviceName", "nul", "nul_.mp3"},
        UnsafeCase{"Com1WithDot", "COM1.live", "COM1_.live.mp3"},
        UnsafeCase{"AllRefused", "\\*?\"<>|", "_______.mp3"},
        UnsafeCase{"ControlCharacters", QString("a\tb\nc") + QChar(0) + QChar(0x85), "a_b_c__.mp3"},
        UnsafeCase{"TrailingDotsAndBlanks", "Hello . . ", "Hello.mp3"},
        UnsafeCase{"Empty", "", "ABCD.mp3"}, UnsafeCase{"OnlyBlanks", "   ", "ABCD.mp3"},
        UnsafeCase{"LoneSurrogate", QString(QChar(0xD800)) + "x", "_x.mp3"}),
    edittest::CaseName());

// 300 CJK characters are 900 bytes of UTF-8: cut to 83 characters (249 bytes)
// so that with ".mp3" the name stays within 255 bytes.
TEST(ExportNames, LongNameIsCutAtACharacterKeepingTheExtension) {
    // Each character is 3 bytes of UTF-8, so 84 characters would make 252 + 4 = 256 bytes, one too
    // many.
    DeviceAndFolder fixture;
    tledit::ExportRequest request = fixture.Request();
    request.songs = {exporttest::Song(QString(300, QChar(0x4E2D)), fixture.AddSong(kMp3, "x"))};

    EXPECT_EQ(tledit::ExportSongs(request).copied, 1);
    const QString expected = QString(83, QChar(0x4E2D)) + QStringLiteral(".mp3");
    EXPECT_EQ(fixture.TargetEntries(), QStringList{expected});
}

TEST(ExportNames, FitKeepsSurrogatePairsAndCombiningMarksWhole) {
    const QString clef = QString::fromUtf8("\U0001D11E");  // 4 bytes, a surrogate pair in UTF-16
    // The suffix goes between the base and the extension: 100 + 36 × 4 + 4 + 4 = 252 bytes. A 37th
    // clef would reach 256, and no half of a surrogate pair is kept.
    const QString name = tledit::FitFileName(QString(100, u'a') + clef.repeated(50),
                                             QStringLiteral(" (2)"), QStringLiteral(".mp3"));
    EXPECT_LE(name.toUtf8().size(), tledit::kMaxFileNameBytes);
    EXPECT_EQ(name, QString(100, u'a') + clef.repeated(36) + QStringLiteral(" (2).mp3"));

    const QString accented = QStringLiteral("e\u0301");  // e + combining acute: 3 bytes
    // With an empty suffix, each e and its accent are kept or dropped together: 83 × 3 + 4 = 253
    // bytes.
    const QString cut = tledit::FitFileName(accented.repeated(100), {}, QStringLiteral(".mp3"));
    EXPECT_EQ(cut, accented.repeated(83) + QStringLiteral(".mp3"));
}

TEST(ExportNames, CutNeverLeavesATrailingBlank) {
    // 250 letters plus " tail" plus ".mp3" exceed 255 bytes. The cut to 251 bytes ends on the
    // blank, which is dropped, leaving the 250 letters.
    const QString base = QString(250, u'a') + QStringLiteral(" tail");
    EXPECT_EQ(tledit::FitFileName(base, {}, QStringLiteral(".mp3")),
              QString(250, u'a') + QStringLiteral(".mp3"));
}

TEST(ExportNames, ExtensionComesFromTheDeviceFileAndIsMended) {
    // The extension starts at the last dot and keeps its letter case. Nothing after the dot gives
    // no extension, "|" becomes "_", and a 40-character extension is dropped entirely.
    EXPECT_EQ(tledit::ExportExtension("ABCD.mp3"), ".mp3");
    EXPECT_EQ(tledit::ExportExtension("AB.CD.M4A"), ".M4A");
    EXPECT_EQ(tledit::ExportExtension("ABCD"), "");
    EXPECT_EQ(tledit::ExportExtension("ABCD."), "");
    EXPECT_EQ(tledit::ExportExtension("ABCD.m|a"), ".m_a");
    EXPECT_EQ(tledit::ExportExtension("ABCD." + QString(40, u'x')), "");
}

}  // namespace

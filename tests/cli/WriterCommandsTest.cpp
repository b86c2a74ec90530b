// The writer commands as a user runs them: what they print, their exit
// codes, and that refused input leaves the database as it was.
#include "tests/cli/CliRunner.h"
#include "tests/support/DbImageBuilder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using clitest::RunTrackLarkDb;
using dbtest::DbImageBuilder;
using dbtest::Playlist;
using dbtest::Track;

QByteArray Library(const Track& five) {
    const std::vector<Playlist> playlists{Playlist("iPod").Master().Items({5, 7}),
                                          Playlist("Mix").Items({5})};
    return DbImageBuilder()
        .Tracks({five, Track(7).Title("Seven")})
        .Playlists(playlists, 3)
        .Playlists(playlists, 2)
        .Build()
        .bytes;
}

QByteArray DefaultLibrary() {
    return Library(Track(5).Title("T").Artist("A").Rating(40).FileSize(1234));
}

struct CommandCase {
    const char* name;
    QStringList arguments;  // after the database argument's place ("DB")
    int exitCode;
    QByteArray out;  // a line stdout holds (exit 0) or empty
    bool changes;
};

class WriterCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(WriterCommand, ExitCodeOutputAndFile) {
    const CommandCase& c = GetParam();
    dbtest::TempDb file(DefaultLibrary());
    QStringList arguments = c.arguments;
    arguments.replaceInStrings(QStringLiteral("DB"), file.path());

    const clitest::CliResult result = RunTrackLarkDb(arguments);

    EXPECT_FALSE(result.crashed);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
    if (c.exitCode == 0) {
        EXPECT_TRUE(result.out.contains(c.out)) << result.out.toStdString();
        EXPECT_TRUE(result.err.isEmpty());
    } else {
        EXPECT_EQ(result.ErrLines().size(), 1) << result.err.toStdString();
    }
    EXPECT_EQ(file.ReadBack() != DefaultLibrary(), c.changes);
    EXPECT_EQ(RunTrackLarkDb({"check", file.path()}).exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriterCommand,
    ::testing::Values(
        CommandCase{"new_playlist", {"new-playlist", "DB"}, 0, "NewiPod0\n", true},
        CommandCase{"rename",
                    {"rename-playlist", "DB", "Mix", "Summer Mix"},
                    0,
                    "renamed \"Mix\" to \"Summer Mix\"",
                    true},
        CommandCase{
            "rename_no_match", {"rename-playlist", "DB", "mix", "X"}, 0, "nothing written", false},
        CommandCase{"rename_empty_title", {"rename-playlist", "DB", "Mix", ""}, 64, {}, false},
        CommandCase{"rename_title_too_long",
                    {"rename-playlist", "DB", "Mix", QString(256, 'x')},
                    64,
                    {},
                    false},
        CommandCase{"rename_missing_argument", {"rename-playlist", "DB", "Mix"}, 64, {}, false},
        CommandCase{
            "delete", {"delete-playlist", "DB", "Mix"}, 0, "deleted \"Mix\" from 2 sections", true},
        CommandCase{"delete_master_refused",
                    {"delete-playlist", "DB", "iPod"},
                    0,
                    "nothing written",
                    false},
        CommandCase{"add",
                    {"add-to-playlist", "DB", "Mix", "7", "5"},
                    0,
                    "7: added to 2 playlists\n5: not added",
                    true},
        CommandCase{"add_bad_id", {"add-to-playlist", "DB", "Mix", "7", "five"}, 64, {}, false},
        CommandCase{"rating", {"set-rating", "DB", "5", "100"}, 0, "song 5: rating 100", true},
        CommandCase{
            "rating_unknown_song", {"set-rating", "DB", "6", "100"}, 0, "no song with id 6", false},
        CommandCase{"rating_out_of_range", {"set-rating", "DB", "5", "101"}, 64, {}, false},
        CommandCase{"rating_not_a_number", {"set-rating", "DB", "5", "lots"}, 64, {}, false},
        CommandCase{"info",
                    {"set-info", "DB", "5", "--genre", "Rock"},
                    0,
                    "song 5: information rewritten",
                    true},
        CommandCase{"info_empty_title", {"set-info", "DB", "5", "--title", ""}, 64, {}, false},
        CommandCase{"info_negative_size", {"set-info", "DB", "5", "--size", "-3"}, 64, {}, false},
        CommandCase{"info_bad_id", {"set-info", "DB", "5x"}, 64, {}, false},
        CommandCase{
            "missing_database", {"set-rating", "/nonexistent/iTunesDB", "5", "20"}, 2, {}, false}),
    [](const ::testing::TestParamInfo<CommandCase>& testCase) {
        return std::string(testCase.param.name);
    });

TEST(SetInfoCommand, KeepsCurrentValuesAndNeverWritesThePlaceholderForAbsentTexts) {
    dbtest::TempDb file(DefaultLibrary());
    const clitest::CliResult result = RunTrackLarkDb(
        {"set-info", file.path(), "5", "--genre", "Rock", "--comment", "fine", "--rating", "80"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Title and artist kept, album and composer stay absent; file type and
    // location (absent before) are written empty; size kept.
    const Track expected = Track(5)
                               .Title("T")
                               .Artist("A")
                               .Genre("Rock")
                               .FileType("")
                               .Comment("fine")
                               .Location("")
                               .Rating(80)
                               .FileSize(1234);
    EXPECT_EQ(file.ReadBack(), Library(expected));
    EXPECT_FALSE(file.ReadBack().contains(QStringLiteral("Unknow").toUtf8()));
}

TEST(WriterCommands, RefuseADatabaseWithAChecksumWithExit2) {
    QByteArray bytes = DbImageBuilder()
                           .HeaderSize(244)
                           .Tracks({Track(5)})
                           .Playlists({Playlist("Mix")}, 2)
                           .Build()
                           .bytes;
    bytes[0x30] = 1;
    dbtest::TempDb file(bytes);
    for (const QStringList& arguments : {QStringList{"set-rating", file.path(), "5", "20"},
                                         QStringList{"new-playlist", file.path()},
                                         QStringList{"delete-playlist", file.path(), "Mix"}}) {
        const clitest::CliResult result = RunTrackLarkDb(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains("checksum")) << result.err.toStdString();
    }
    EXPECT_EQ(file.ReadBack(), bytes);
}

TEST(InitCommand, CreatesACheckableDatabaseOnceAndAcceptsADeviceRootAfterwards) {
    QTemporaryDir root;
    const clitest::CliResult created = RunTrackLarkDb({"init", root.path(), "--name", "Lark"});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(QDir(root.filePath("iPod_Control/Music/F39")).exists());
    EXPECT_EQ(RunTrackLarkDb({"check", root.path()}).exitCode, 0);
    EXPECT_TRUE(RunTrackLarkDb({"dump", root.path()}).out.contains("Lark"));
    EXPECT_EQ(RunTrackLarkDb({"new-playlist", root.path()}).out, QByteArray("NewiPod0\n"));

    const clitest::CliResult again = RunTrackLarkDb({"init", root.path()});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_TRUE(again.err.contains("already exists"));
    EXPECT_EQ(RunTrackLarkDb({"init", root.path(), "--name", ""}).exitCode, 64);
}

}  // namespace

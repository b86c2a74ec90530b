// The writer commands as a user runs them: what they print, their exit
// codes, and that refused input leaves the database as it was.
#include "tests/cli/CliRunner.h"
#include "tests/support/DbImageBuilder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using clitest::RunTrackLarkDb;
using dbtest::DbImageBuilder;
using dbtest::Playlist;
using dbtest::Track;

// Track 5 comes from the caller while track 7 stays fixed. The same playlists, master "iPod" with
// 5 and 7 and "Mix" with 5, go to the builder twice, once with 3 and once with 2. The delete and
// add cases expect Mix to be found twice ("2 sections", "2 playlists").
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

// Built again for each comparison; the tests rely on the builder giving the same bytes every time,
// so an unchanged file compares equal.
QByteArray DefaultLibrary() {
    return Library(Track(5).Title("T").Artist("A").Rating(40).FileSize(1234));
}

struct CommandCase {
    const char* name;
    // Every occurrence of "DB" in any argument is replaced by the temporary file's path.
    QStringList arguments;  // after the database argument's place ("DB")
    int exitCode;
    // Checked with contains, so it needs to be only part of stdout.
    QByteArray out;  // a line stdout holds (exit 0) or empty
    // Whether the file's bytes must differ from DefaultLibrary() afterwards.
    bool changes;
};

class WriterCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(WriterCommand, ExitCodeOutputAndFile) {
    const CommandCase& c = GetParam();
    dbtest::TempDb file(DefaultLibrary());
    QStringList arguments = c.arguments;
    // replaceInStrings replaces substrings, so "/nonexistent/iTunesDB" also has its trailing "DB"
    // replaced by the path; the result still names no existing file.
    arguments.replaceInStrings(QStringLiteral("DB"), file.path());

    const clitest::CliResult result = RunTrackLarkDb(arguments);

    EXPECT_FALSE(result.crashed);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
    // On success, stdout must hold the expected text and stderr must stay empty; on failure, only
    // the single stderr line is checked.
    if (c.exitCode == 0) {
        EXPECT_TRUE(result.out.contains(c.out)) << result.out.toStdString();
        EXPECT_TRUE(result.err.isEmpty());
    } else {
        EXPECT_EQ(result.ErrLines().size(), 1) << result.err.toStdString();
    }
    EXPECT_EQ(file.ReadBack() != DefaultLibrary(), c.changes);
    // Every case, refused or not, must leave a file that check accepts.
    EXPECT_EQ(RunTrackLarkDb({"check", file.path()}).exitCode, 0);
}

// Rename matching is case-sensitive here: "mix" finds nothing, yet the command exits 0. Empty and
// 256-character titles are refused. Deleting the master writes nothing but exits 0. With "7 5", 7
// is added and 5, already in Mix, is not. Ids 99, 0 and 4294967295 (the largest 32-bit unsigned
// value) exit 1, as do an unknown playlist and the master. Rating 100 is accepted and 101 refused;
// set-rating on an unknown song exits 0.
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
        CommandCase{
            "add_id_no_track_has", {"add-to-playlist", "DB", "Mix", "7", "99"}, 1, {}, false},
        CommandCase{"add_id_zero", {"add-to-playlist", "DB", "Mix", "0"}, 1, {}, false},
        CommandCase{"add_largest_id", {"add-to-playlist", "DB", "Mix", "4294967295"}, 1, {}, false},
        CommandCase{"add_no_such_playlist", {"add-to-playlist", "DB", "Nope", "7"}, 1, {}, false},
        CommandCase{"add_to_master", {"add-to-playlist", "DB", "iPod", "7"}, 1, {}, false},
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
        // Case names become test names, so they are kept to letters, digits and underscores.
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
    // The whole file must equal, byte for byte, what the builder makes from the expected track, so
    // set-info writes nothing beyond the listed fields.
    EXPECT_EQ(file.ReadBack(), Library(expected));
    // The reader's placeholder for a missing text must never reach the file itself.
    EXPECT_FALSE(file.ReadBack().contains(QStringLiteral("Unknow").toUtf8()));
}

TEST(WriterCommands, RefuseADatabaseWithAChecksumWithExit2) {
    QByteArray bytes = DbImageBuilder()
                           .HeaderSize(244)
                           .Tracks({Track(5)})
                           .Playlists({Playlist("Mix")}, 2)
                           .Build()
                           .bytes;
    // The header is built 244 bytes long and the byte at offset 0x30 is set to 1. Each writer must
    // refuse such a file with exit 2 and an error mentioning "checksum".
    bytes[0x30] = 1;
    dbtest::TempDb file(bytes);
    for (const QStringList& arguments : {QStringList{"set-rating", file.path(), "5", "20"},
                                         QStringList{"new-playlist", file.path()},
                                         QStringList{"delete-playlist", file.path(), "Mix"}}) {
        const clitest::CliResult result = RunTrackLarkDb(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains("checksum")) << result.err.toStdString();
    }
    // None of the three commands wrote anything.
    EXPECT_EQ(file.ReadBack(), bytes);
}

TEST(InitCommand, CreatesACheckableDatabaseOnceAndAcceptsADeviceRootAfterwards) {
    QTemporaryDir root;
    const clitest::CliResult created = RunTrackLarkDb({"init", root.path(), "--name", "Lark"});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(QDir(root.filePath("iPod_Control/Music/F39")).exists());
    EXPECT_EQ(RunTrackLarkDb({"check", root.path()}).exitCode, 0);
    EXPECT_TRUE(RunTrackLarkDb({"dump", root.path()}).out.contains("Lark"));
    // On a fresh database, the first generated playlist name is NewiPod0.
    EXPECT_EQ(RunTrackLarkDb({"new-playlist", root.path()}).out, QByteArray("NewiPod0\n"));

    const clitest::CliResult again = RunTrackLarkDb({"init", root.path()});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_TRUE(again.err.contains("already exists"));
    // An empty --name is reported as a usage error (64) even though a database now exists.
    EXPECT_EQ(RunTrackLarkDb({"init", root.path(), "--name", ""}).exitCode, 64);
}

// --force replaces a database through the commit, after keeping a copy.
TEST(InitCommand, ForceKeepsACopyOfTheReplacedDatabase) {
    QTemporaryDir root;
    ASSERT_EQ(RunTrackLarkDb({"init", root.path(), "--name", "Old"}).exitCode, 0);
    // The added playlist makes the old database distinguishable from the one --force writes.
    ASSERT_EQ(RunTrackLarkDb({"new-playlist", root.path()}).exitCode, 0);
    const QString dbFile = root.filePath("iPod_Control/iTunes/iTunesDB");
    QFile file(dbFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    const clitest::CliResult forced = RunTrackLarkDb({"init", root.path(), "--force"});
    ASSERT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    // There must be exactly one kept copy, with the iTunesDB.before-init- prefix, holding the
    // replaced bytes.
    const QStringList copies =
        QDir(root.filePath("iPod_Control/iTunes")).entryList({"iTunesDB.before-init-*"});
    ASSERT_EQ(copies.size(), 1);
    QFile copy(root.filePath("iPod_Control/iTunes/" + copies.first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), before);
    const clitest::CliResult dump = RunTrackLarkDb({"dump", root.path()});
    EXPECT_TRUE(dump.out.contains("iPod")) << dump.out.toStdString();
    // The replacement database no longer has the added playlist.
    EXPECT_FALSE(dump.out.contains("NewiPod0"));
}

// Ten inits at once on one empty device: exactly one creates the database.
TEST(InitCommand, OfTenAtOnceOneCreatesAndTheOthersAreRefused) {
    QTemporaryDir root;
    std::vector<std::unique_ptr<QProcess>> processes;
    // All ten are started before any is waited for, so they run at the same time.
    for (int i = 0; i < 10; ++i) {
        processes.push_back(std::make_unique<QProcess>());
        // TRACKLARK_DB_PROGRAM is a compile-time definition naming the program to run.
        processes.back()->start(QStringLiteral(TRACKLARK_DB_PROGRAM),
                                {"init", root.path(), "--name", QStringLiteral("Lark%1").arg(i)});
    }
    int created = 0, refused = 0;
    for (auto& process : processes) {
        ASSERT_TRUE(process->waitForFinished(60000));
        created += process->exitCode() == 0 ? 1 : 0;
        refused += process->exitCode() == 2 ? 1 : 0;
    }
    // With ten processes, one created plus nine refused leaves no room for any other exit code.
    EXPECT_EQ(created, 1);
    EXPECT_EQ(refused, 9);
    EXPECT_EQ(RunTrackLarkDb({"check", root.path()}).exitCode, 0);
}

}  // namespace

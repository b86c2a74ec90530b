// The dispatcher: help, unknown commands and missing commands.
#include "tests/cli/CliRunner.h"

#include <gtest/gtest.h>

using clitest::RunTrackLarkDb;

// The help text goes to stdout, with nothing on stderr.
TEST(Usage, ProgramHelpListsCommandsAndExitsZero) {
    const auto result = RunTrackLarkDb({QStringLiteral("--help")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.contains("usage: tracklark-db"));
    EXPECT_TRUE(result.err.isEmpty());
}

// No command at all, an unknown command, and help about an unknown command are all usage errors:
// exit 64, one stderr line, empty stdout and no crash.
TEST(Usage, BadCommandLinesExitWith64AndOneStderrLine) {
    const QStringList cases[] = {
        {},
        {QStringLiteral("no-such-command")},
        {QStringLiteral("help"), QStringLiteral("no-such-command")},
    };
    for (const QStringList& arguments : cases) {
        // The empty case joins to an empty label.
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const auto result = RunTrackLarkDb(arguments);
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.exitCode, 64);
        EXPECT_EQ(result.ErrLines().size(), 1);
        EXPECT_TRUE(result.out.isEmpty());
    }
}

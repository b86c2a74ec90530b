// Texts that would act on a terminal are shown escaped in the human-readable
// output and exactly in --json; arguments that are not UTF-8 are refused.
#include "tests/cli/CliRunner.h"
#include "tests/support/DbImageBuilder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using clitest::RunTrackLarkDb;

TEST(HostileText, ControlCharactersAreEscapedInTheTableAndExactInJson) {
    struct Case {
        QString title;
        QByteArray shown;
    };
    const Case cases[] = {
        {QString::fromUtf8("a\x1b]0;owned\x07z"), "a\\x1B]0;owned\\x07z"},
        {QString::fromUtf8("line\nbreak\ttab\x7f"), "line\\x0Abreak\\x09tab\\x7F"},
        {QStringLiteral("c1") + QChar(0x9b) + QStringLiteral("2J"), "c1\\u009B2J"},
        {QStringLiteral("bidi") + QChar(0x202e) + QStringLiteral("txt") + QChar(0x2066),
         "bidi\\u202Etxt\\u2066"},
        {QStringLiteral("plain \\ text é"), "plain \\ text \xc3\xa9"},
    };
    for (const Case& c : cases) {
        dbtest::TempDb file(dbtest::DbImageBuilder()
                                .Tracks({dbtest::Track(5).Title(c.title)})
                                .Playlists({dbtest::Playlist("iPod").Master().Items({5})})
                                .Build()
                                .bytes);
        const clitest::CliResult table = RunTrackLarkDb({"dump", file.path()});
        ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
        EXPECT_TRUE(table.out.contains(c.shown)) << table.out.toStdString();
        // The raw control bytes must not reach the terminal at all, not just appear escaped as
        // well.
        for (char control : {'\x1b', '\x07', '\x7f', '\t'})
            EXPECT_FALSE(table.out.contains(control)) << c.shown.toStdString();
        // These are the UTF-8 encodings of U+009B and U+202E, which must not appear unescaped.
        EXPECT_FALSE(table.out.contains("\xc2\x9b"));
        EXPECT_FALSE(table.out.contains("\xe2\x80\xae"));

        // The JSON output must give back the stored title exactly, control characters included.
        const clitest::CliResult json = RunTrackLarkDb({"dump", "--json", file.path()});
        const QJsonArray tracks = QJsonDocument::fromJson(json.out).object()["tracks"].toArray();
        ASSERT_EQ(tracks.size(), 1) << json.out.toStdString();
        EXPECT_EQ(tracks[0].toObject()["title"].toString(), c.title);
    }
}

// A --title argument that is not UTF-8 must be refused with exit 64 and leave the database
// untouched.
TEST(HostileText, AnArgumentThatIsNotUtf8IsAUsageError) {
    const QByteArray before = dbtest::DbImageBuilder()
                                  .Tracks({dbtest::Track(5).Title("Five")})
                                  .Playlists({dbtest::Playlist("iPod").Master().Items({5})})
                                  .Build()
                                  .bytes;
    dbtest::TempDb file(before);
    QProcess process;
    // The shell hands the program the byte 0xFF, which QProcess cannot.
    process.start("/bin/sh", {"-c", "exec \"$0\" set-info \"$1\" 5 --title \"$(printf 'x\\377')\"",
                              QStringLiteral(TRACKLARK_DB_PROGRAM), file.path()});
    // sh passes the program as $0 and the database path as $1; the printf produces the raw byte.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 64) << process.readAllStandardError().toStdString();
    EXPECT_EQ(file.ReadBack(), before);
}

}  // namespace

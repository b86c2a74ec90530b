// tracklark-db add: one line per file, exit codes, the --playlist rule.
#include "db/CatalogueReaders.h"
#include "tests/cli/CliRunner.h"
#include "tests/edit/edit_add_files_fixtures.h"
#include "tests/support/DbImageBuilder.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using clitest::RunTrackLarkDb;

// A device whose database holds one track, the master playlist "iPod" and
// the ordinary playlist "Road Trip".
QByteArray DeviceDatabase() {
    return dbtest::DbImageBuilder()
        .Tracks({dbtest::Track(5)
                     .Title(QStringLiteral("Old"))
                     .Location(QStringLiteral(":iPod_Control:Music:F00:OLDS.mp3"))})
        .Playlists({dbtest::Playlist(QStringLiteral("iPod")).Master().Items({5}),
                    dbtest::Playlist(QStringLiteral("Road Trip")).Items({5})})
        .Build()
        .bytes;
}

QStringList MusicFilesUnder(const QString& root) {
    QStringList files;
    QDirIterator it(root + QStringLiteral("/iPod_Control/Music"), QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

QStringList PlaylistIds(const QString& dbFile, const QString& title) {
    const tldb::DbResult<tldb::PlaylistItems> items = tldb::ReadPlaylistItems(dbFile, title);
    EXPECT_TRUE(items) << items.status().message.toStdString();
    return items ? items->trackIds : QStringList();
}

class CliAdd : public ::testing::Test {
protected:
    QString Wav(const char* name) {
        const QString path = sources_.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(addtest::WriteFile(path, addtest::WavBytes(22050, 1, 0.2)));
        return path;
    }
    QTemporaryDir sources_;
    addtest::Device device_{DeviceDatabase()};
};

// Each music file gets its line with the new id and device location; other
// files are dropped without a line. A playlist title in another letter case
// still reaches the playlist, under its stored title.
TEST_F(CliAdd, AddsMusicFilesIntoTheNamedPlaylist) {
    const QString text = sources_.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(addtest::WriteFile(text, "not music"));
    const auto result =
        RunTrackLarkDb({QStringLiteral("add"), device_.Root(), QStringLiteral("--playlist"),
                        QStringLiteral("road TRIP"), Wav("one.wav"), text, Wav("two.WAV")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = QString::fromUtf8(result.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << result.out.toStdString();
    const QRegularExpression added(QStringLiteral(
        R"(^.*/(one\.wav|two\.WAV): added as track (\d+) at :iPod_Control:Music:F(\d\d):[A-Z]{4}\.wav$)"));
    QStringList ids;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = added.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        ids << match.captured(2);
        EXPECT_LT(match.captured(3).toInt(), 40);
    }
    EXPECT_EQ(ids, (QStringList{"6", "7"}));
    EXPECT_EQ(MusicFilesUnder(device_.Root()).size(), 2);
    EXPECT_EQ(PlaylistIds(device_.DbFile(), QStringLiteral("iPod")), (QStringList{"5", "6", "7"}));
    EXPECT_EQ(PlaylistIds(device_.DbFile(), QStringLiteral("Road Trip")),
              (QStringList{"5", "6", "7"}));
}

// A title that names no ordinary playlist (the master playlist is none) is
// refused before anything is copied.
TEST_F(CliAdd, APlaylistThatIsNoOrdinaryPlaylistIsRefused) {
    const QByteArray before = device_.Database();
    for (const char* title : {"Nowhere", "iPod"}) {
        SCOPED_TRACE(title);
        const auto result =
            RunTrackLarkDb({QStringLiteral("add"), device_.Root(), QStringLiteral("--playlist"),
                            QString::fromUtf8(title), Wav("a.wav")});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.ErrLines().size(), 1);
        EXPECT_TRUE(MusicFilesUnder(device_.Root()).isEmpty());
        EXPECT_EQ(device_.Database(), before);
    }
}

// A file that cannot be copied is named with the reason and the others are
// added: exit 1.
TEST_F(CliAdd, AFileThatCannotBeCopiedMakesTheExitCodeOne) {
    const QString gone = sources_.filePath(QStringLiteral("gone.mp3"));
    const auto result = RunTrackLarkDb({QStringLiteral("add"), device_.Root(), gone, Wav("a.wav")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(
        result.out.contains(gone.toUtf8() + ": not added: cannot be copied onto the device\n"));
    EXPECT_TRUE(result.out.contains("a.wav: added as track 6 at :iPod_Control:Music:F"));
    EXPECT_EQ(MusicFilesUnder(device_.Root()).size(), 1);
}

TEST_F(CliAdd, AnUnreadableDatabaseExitsTwoAndCopiesNothing) {
    addtest::Device broken(QByteArray("not a database at all"));
    const auto result = RunTrackLarkDb({QStringLiteral("add"), broken.Root(), Wav("a.wav")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.ErrLines().size(), 1);
    EXPECT_TRUE(MusicFilesUnder(broken.Root()).isEmpty());
}

TEST_F(CliAdd, MissingFilesIsAUsageError) {
    const auto result = RunTrackLarkDb({QStringLiteral("add"), device_.Root()});
    EXPECT_EQ(result.exitCode, 64);
}

}  // namespace

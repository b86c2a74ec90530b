// tracklark-db export: the songs of a device copied into a folder, one line
// per song, a summary, and exit 1 when some failed.
#include "tests/cli/CliRunner.h"
#include "tests/support/DbImageBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using clitest::RunTrackLarkDb;
using namespace dbtest;

namespace {

// A device with three songs; the file of song 3 is missing.
class ExportDevice {
public:
    // Songs 1 and 2 get files on the device; song 3 names CCCC.mp3, which is never written.
    ExportDevice() {
        const QByteArray db =
            DbImageBuilder()
                .Tracks({Track(1).Title("Hello").Album("World").Artist("Me").Location(
                             ":iPod_Control:Music:F01:AAAA.mp3"),
                         Track(2).Title("Bye/Now").Album("World").Artist("Me").Location(
                             ":iPod_Control:Music:F02:BBBB.m4a"),
                         Track(3).Title("Gone").Location(":iPod_Control:Music:F01:CCCC.mp3")})
                .Playlists({Playlist("iPod").Master().Items({1, 2, 3})})
                .Build()
                .bytes;
        // Paths are relative to the device root; Write creates the folders they need.
        Write("iPod_Control/iTunes/iTunesDB", db);
        Write("iPod_Control/Music/F01/AAAA.mp3", "hello bytes");
        Write("iPod_Control/Music/F02/BBBB.m4a", "bye bytes");
        // The target folder already exists as a QTemporaryDir; mkpath succeeds on an existing
        // folder.
        QDir().mkpath(Target());
    }
    QString Root() const { return root_.path(); }
    QString Target() const { return target_.path(); }
    // Sorted by name, hidden files included, so comparisons do not depend on directory order.
    QStringList TargetFiles() const {
        return QDir(Target()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // A file that cannot be opened yields "<missing>", which no expected content equals.
    QByteArray TargetBytes(const QString& name) const {
        QFile file(QDir(Target()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private:
    // Creates the parent folders first; a file that cannot be opened is left unwritten without
    // error.
    void Write(const QString& relative, const QByteArray& bytes) {
        const QString path = root_.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }
    QTemporaryDir root_;
    QTemporaryDir target_;
};

// Default names are title, album and artist joined by "-", with the "/" of "Bye/Now" turned into
// "_" and the extension taken from the device file; exit 1 because song 3 failed.
TEST(ExportCommand, CopiesEverySongAndCountsTheMissingOne) {
    ExportDevice device;
    const auto result = RunTrackLarkDb({"export", device.Root(), device.Target()});

    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_EQ(device.TargetFiles(), (QStringList{"Bye_Now-World-Me.m4a", "Hello-World-Me.mp3"}));
    EXPECT_EQ(device.TargetBytes("Hello-World-Me.mp3"), QByteArray("hello bytes"));
    const QStringList lines = QString::fromUtf8(result.out).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines,
              (QStringList{"1: copied to Hello-World-Me.mp3", "2: copied to Bye_Now-World-Me.m4a",
                           "3: not copied: its file is missing on the device",
                           "2 copied, 0 skipped, 1 failed"}));
}

// The database file itself works in place of the device root, and the trailing "1" limits the
// export to song 1, named artist then title with " - " between.
TEST(ExportCommand, ChosenSongsPartsDelimiterAndOverwrite) {
    ExportDevice device;
    const QStringList arguments = {"export",        device.Root() + "/iPod_Control/iTunes/iTunesDB",
                                   device.Target(), "--parts",
                                   "artist,title",  "--delimiter",
                                   " - ",           "1"};
    auto result = RunTrackLarkDb(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(device.TargetFiles(), QStringList{"Me - Hello.mp3"});

    // A second run keeps the copy unless asked to replace it.
    QFile::remove(QDir(device.Target()).filePath("Me - Hello.mp3"));
    // Different content lets the test tell a kept file from a rewritten one.
    QFile mark(QDir(device.Target()).filePath("Me - Hello.mp3"));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.write("mine");
    mark.close();
    // Without --overwrite a file that already exists is skipped, the run still exits 0 and the
    // content stays "mine".
    result = RunTrackLarkDb(arguments);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.contains("1: skipped: Me - Hello.mp3 exists"));
    EXPECT_EQ(device.TargetBytes("Me - Hello.mp3"), QByteArray("mine"));

    // --overwrite replaces the file with the song's own bytes.
    result = RunTrackLarkDb(QStringList(arguments) << "--overwrite");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(device.TargetBytes("Me - Hello.mp3"), QByteArray("hello bytes"));
}

// Usage errors exit 64: no target, a missing target folder, an unknown part such as "none" or
// "year"; a folder with no database exits 2.
TEST(ExportCommand, RefusalsCopyNothing) {
    ExportDevice device;
    struct Case {
        QStringList arguments;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {{"export", device.Root()}, 64},
        {{"export", device.Root(), device.Target() + "/missing"}, 64},
        {{"export", device.Root(), device.Target(), "--parts", "none,title"}, 64},
        {{"export", device.Root(), device.Target(), "--parts", "title,year"}, 64},
        {{"export", device.Target(), device.Target()}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto result = RunTrackLarkDb(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_FALSE(result.ErrLines().isEmpty());
    }
    // No case may copy any file.
    EXPECT_TRUE(device.TargetFiles().isEmpty());

    // An unknown id does not stop the others: song 1 is copied, id 7 is reported, and the run
    // exits 1.
    const auto unknown = RunTrackLarkDb({"export", device.Root(), device.Target(), "7", "1"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.out.contains("7: not copied: no song has this track id"));
    EXPECT_EQ(device.TargetFiles(), QStringList{"Hello-World-Me.mp3"});
}

}  // namespace

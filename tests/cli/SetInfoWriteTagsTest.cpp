// set-info --write-tags on a device folder: the MP3 file's ID3 tags first,
// then the database with the tagged file's size; a refused or failed tag
// write leaves file and database as they were.
#include "tests/cli/CliRunner.h"
#include "tests/support/DbImageBuilder.h"
#include "tests/support/SilentMp3.h"

#include "db/CatalogueReaders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

#include <gtest/gtest.h>

namespace {

using clitest::RunTrackLarkDb;
using dbtest::Track;

// Returns an empty array when the file cannot be opened, so for a missing file the before and
// after reads both come back empty and still compare equal.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates any earlier content; the result is true only when the open succeeds and
// every byte is written, so a short write counts as failure.
bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A device root with one song (id 5) whose file is F00/<name>.
class WriteTagsDevice : public ::testing::Test {
protected:
    // Creates iPod_Control/iTunes and iPod_Control/Music/F00 under the temporary root and writes a
    // database whose song 5 points at F00/<fileName>. Unless createFile is false, it then writes
    // the silent MP3 itself; with createFile false the database names a file that does not exist.
    void Make(const QString& fileName, bool createFile = true) {
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("iPod_Control/iTunes")));
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("iPod_Control/Music/F00")));
        music_ = root_.filePath(QStringLiteral("iPod_Control/Music/F00/") + fileName);
        db_ = root_.filePath(QStringLiteral("iPod_Control/iTunes/iTunesDB"));
        // The location is the colon-separated form of the music path relative to the root. The
        // stored size equals the untagged MP3's, so a size that grows later can only come from the
        // tag write.
        const QByteArray image =
            dbtest::DbImageBuilder()
                .Tracks({Track(5)
                             .Title("Old")
                             .Artist("Band")
                             .FileType("MPEG audio file")
                             .Location(QStringLiteral(":iPod_Control:Music:F00:") + fileName)
                             .FileSize(dbtest::SilentMp3().size())
                             .Rating(40)})
                .Playlists({dbtest::Playlist("iPod").Master().Items({5})}, 2)
                .Build()
                .bytes;
        ASSERT_TRUE(WriteAll(db_, image));
        if (createFile) {
            ASSERT_TRUE(WriteAll(music_, dbtest::SilentMp3()));
        }
    }

    // Reads the first song back through the catalogue reader. A failed read is recorded by
    // EXPECT_TRUE and yields a default TSongInfo instead of stopping the test.
    tldb::TSongInfo Song() const {
        const tldb::DbResult<tldb::TrackList> tracks = tldb::ReadTrackList(db_);
        EXPECT_TRUE(tracks);
        return !tracks || tracks->songs.empty() ? tldb::TSongInfo() : tracks->songs.front();
    }

    // Removed with its contents when the fixture ends; the refusal test also empties and recreates
    // it between cases.
    QTemporaryDir root_;
    QString music_, db_;
};

TEST_F(WriteTagsDevice, WritesTheTagsThenTheDatabaseWithTheNewSize) {
    Make(QStringLiteral("ABCD.MP3"));
    // The title holds non-ASCII characters, so the test sees that such text survives into both the
    // ID3v2 tag and the database. The genre is given in lower case to check that it is stored as
    // "Rock".
    const clitest::CliResult result =
        RunTrackLarkDb({"set-info", root_.path(), "5", "--title", QStringLiteral("東京"), "--genre",
                        "rock", "--rating", "60", "--write-tags"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    const QByteArray name = QFile::encodeName(music_);
    // The path goes through QFile::encodeName for TagLib's 8-bit file name; false skips reading
    // audio properties, which the test does not look at.
    TagLib::MPEG::File file(name.constData(), false);
    ASSERT_TRUE(file.hasID3v2Tag());
    ASSERT_TRUE(file.hasID3v1Tag());
    // Major version 3 means the tag is ID3v2.3.
    EXPECT_EQ(file.ID3v2Tag()->header()->majorVersion(), 3u);
    EXPECT_EQ(QString::fromStdWString(file.ID3v2Tag()->title().toWString()),
              QStringLiteral("東京"));
    EXPECT_EQ(QString::fromStdWString(file.ID3v2Tag()->genre().toWString()),
              QStringLiteral("Rock"));
    // The artist was not on the command line, so the tag takes it from the database's "Band".
    EXPECT_EQ(QString::fromStdWString(file.ID3v2Tag()->artist().toWString()),
              QStringLiteral("Band"));
    // ID3v1 stores the genre as a number, and 17 is Rock in the standard ID3v1 genre list.
    EXPECT_EQ(file.ID3v1Tag()->genreNumber(), 17u);

    const tldb::TSongInfo song = Song();
    EXPECT_EQ(song.Title(), QStringLiteral("東京"));
    EXPECT_EQ(song.Genre(), QStringLiteral("Rock"));
    EXPECT_EQ(song.Rating, 60);
    // The database size must match the file on disk after tagging, and it must be larger than the
    // untagged file because tags were added.
    EXPECT_EQ(song.FileSize, QFile(music_).size());
    EXPECT_GT(song.FileSize, dbtest::SilentMp3().size());
    // Absent texts stay absent, in the database and the tags.
    EXPECT_EQ(song.Album(), QStringLiteral("Unknow"));
    // TALB is the ID3v2 album frame; the list for it must be empty.
    EXPECT_TRUE(file.ID3v2Tag()->frameListMap()["TALB"].isEmpty());
}

TEST_F(WriteTagsDevice, RefusesWithoutAnMp3FileAndWritesNothing) {
    const struct {
        const char* name;
        QString fileName;
        bool createFile;
        bool readOnly;
    } cases[] = {
        {"AAC file", QStringLiteral("ABCD.m4a"), true, false},
        {"WAV file", QStringLiteral("ABCD.wav"), true, false},
        {"missing file", QStringLiteral("ABCD.mp3"), false, false},
        {"read-only file", QStringLiteral("ABCD.mp3"), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty root, so a music file from an earlier case with another
        // name cannot reach the next one.
        root_.remove();
        ASSERT_TRUE(QDir().mkpath(root_.path()));
        Make(c.fileName, c.createFile);
        if (c.readOnly) {
            // With owner read only, the snapshot below can still read the file, but the tag write
            // cannot open it for writing.
            ASSERT_TRUE(QFile::setPermissions(music_, QFileDevice::ReadOwner));
        }
        // The snapshots are taken after the permission change, so they capture exactly what the
        // command finds.
        const QByteArray dbBefore = ReadAll(db_);
        const QByteArray musicBefore = ReadAll(music_);

        const clitest::CliResult result =
            RunTrackLarkDb({"set-info", root_.path(), "5", "--title", "New", "--write-tags"});

        EXPECT_EQ(result.exitCode, 2) << result.out.toStdString();
        EXPECT_EQ(result.ErrLines().size(), 1) << result.err.toStdString();
        EXPECT_EQ(ReadAll(db_), dbBefore);
        EXPECT_EQ(ReadAll(music_), musicBefore);
    }
}

// A copy of the database outside any device gives no root under which to find the music file, so
// it exits 2. Passing --size with --write-tags is a usage error (64), because the size is taken
// from the tagged file.
TEST_F(WriteTagsDevice, NeedsADeviceAndNoSizeOfItsOwn) {
    Make(QStringLiteral("ABCD.mp3"));
    QTemporaryDir elsewhere;
    const QString looseDb = elsewhere.filePath(QStringLiteral("db"));
    ASSERT_TRUE(QFile::copy(db_, looseDb));
    EXPECT_EQ(RunTrackLarkDb({"set-info", looseDb, "5", "--write-tags"}).exitCode, 2);
    EXPECT_EQ(RunTrackLarkDb({"set-info", db_, "5", "--size", "9", "--write-tags"}).exitCode, 64);
    EXPECT_EQ(ReadAll(music_), dbtest::SilentMp3());
    // Given the database file inside the device, the root is found.
    EXPECT_EQ(RunTrackLarkDb({"set-info", db_, "5", "--write-tags"}).exitCode, 0);
    // The last run does change the music file, so the two earlier runs left it untouched even
    // though the file was there to be found.
    EXPECT_NE(ReadAll(music_), dbtest::SilentMp3());
}

}  // namespace

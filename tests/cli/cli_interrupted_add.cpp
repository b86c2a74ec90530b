// An add stopped on the way leaves no music file the database does not name:
// a signal cancels the batch cleanly, and after a kill the next writer on the
// device removes what the dead batch had copied. Music files in which no
// audio is found are refused before anything is copied.
#include "db/CatalogueReaders.h"
#include "media/MediaFacts.h"
#include "tests/cli/CliRunner.h"
#include "tests/edit/edit_add_files_fixtures.h"
#include "tests/support/DbImageBuilder.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtEndian>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using clitest::RunTrackLarkDb;

// One track, 5, in the master playlist, and no music files yet on the device.
QByteArray DeviceDatabase() {
    return dbtest::DbImageBuilder()
        .Tracks({dbtest::Track(5).Title("Old")})
        .Playlists({dbtest::Playlist("iPod").Master().Items({5})})
        .Build()
        .bytes;
}

// File names only, sorted, so the list compares directly with NamedFiles.
QStringList MusicFiles(const QString& root) {
    QStringList files;
    QDirIterator it(root + "/iPod_Control/Music", QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QFileInfo(it.next()).fileName();
    files.sort();
    return files;
}

// The device file names the database holds.
QStringList NamedFiles(const QString& dbFile) {
    // A failed read is recorded as a test failure and gives an empty list rather than stopping the
    // test.
    const tldb::DbResult<tldb::TrackList> tracks = tldb::ReadTrackList(dbFile);
    EXPECT_TRUE(tracks);
    QStringList names;
    if (!tracks) return names;
    for (const tldb::TSongInfo& song : tracks->songs) {
        if (song.Location().isEmpty()) continue;
        names << song.Location().section(u':', -1);
    }
    names.sort();
    return names;
}

// Hidden files count too.
QStringList Leftovers(const QString& itunesFolder) {
    return QDir(itunesFolder).entryList({"*.tracklark-*"}, QDir::Files | QDir::Hidden);
}

struct Stop {
    const char* name;
    int signal;
    bool waitsForTheNextWriter;  // killed outright: the next writer clears up
};

class InterruptedAdd : public ::testing::TestWithParam<Stop> {};

// Forty six-second stereo WAVs make the batch long enough to stop in the middle; the signal is
// sent once at least two music files exist, polling every 5 ms for up to 30 seconds.
TEST_P(InterruptedAdd, LeavesNoMusicFileTheDatabaseDoesNotName) {
    addtest::Device device(DeviceDatabase());
    QTemporaryDir sources;
    QStringList arguments{"add", device.Root()};
    for (int i = 0; i < 40; ++i) {
        const QString wav = sources.filePath(QStringLiteral("song%1.wav").arg(i));
        ASSERT_TRUE(addtest::WriteFile(wav, addtest::WavBytes(44100, 2, 6.0)));
        arguments << wav;
    }
    QProcess add;
    add.start(QStringLiteral(TRACKLARK_DB_PROGRAM), arguments);
    ASSERT_TRUE(add.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (MusicFiles(device.Root()).size() < 2 && waited.elapsed() < 30000)
        QThread::msleep(5);
    ASSERT_GE(MusicFiles(device.Root()).size(), 2);
    ::kill(pid_t(add.processId()), GetParam().signal);
    ASSERT_TRUE(add.waitForFinished(30000));
    // SIGKILL gives the program no chance to clean up, so a later writer (set-rating) must remove
    // the dead batch's files; the other signals must end the add itself with exit 1.
    if (GetParam().waitsForTheNextWriter) {
        EXPECT_EQ(add.exitStatus(), QProcess::CrashExit);
        ASSERT_EQ(RunTrackLarkDb({"set-rating", device.Root(), "5", "20"}).exitCode, 0);
    } else {
        EXPECT_EQ(add.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(add.exitCode(), 1) << add.readAllStandardError().toStdString();
    }
    // Whatever was stopped, each music file left on the device is named by the database, and every
    // name the database holds has its file.
    EXPECT_EQ(MusicFiles(device.Root()), NamedFiles(device.DbFile()));
    EXPECT_EQ(Leftovers(device.Root() + "/iPod_Control/iTunes"), QStringList());
    EXPECT_EQ(RunTrackLarkDb({"check", device.DbFile()}).exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InterruptedAdd,
    ::testing::Values(Stop{"sigint", SIGINT, false}, Stop{"sigterm", SIGTERM, false},
                      Stop{"sighup", SIGHUP, false}, Stop{"sigkill", SIGKILL, true}),
    [](const ::testing::TestParamInfo<Stop>& param) { return std::string(param.param.name); });

struct MusicFileCase {
    const char* name;
    QByteArray bytes;
    bool added;
};

// Overwrites the channel count at byte 22 and the sample rate at byte 24, little-endian, in the
// header of a valid short WAV.
QByteArray WavWithFormat(quint16 channels, quint32 rate) {
    QByteArray wav = addtest::WavBytes(22050, 1, 0.5);
    qToLittleEndian<quint16>(channels, wav.data() + 22);
    qToLittleEndian<quint32>(rate, wav.data() + 24);
    return wav;
}

// The fixed seed gives the same bytes on every run, so failures repeat.
QByteArray RandomBytes(int size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(7);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

class MusicFileTable : public ::testing::TestWithParam<MusicFileCase> {};

// A file is either added, exiting 0 with one music file copied, or refused as not playable,
// exiting 1 with nothing copied.
TEST_P(MusicFileTable, OnlyFilesWithAudioAreAdded) {
    addtest::Device device(DeviceDatabase());
    QTemporaryDir sources;
    const QString file = sources.filePath(QString::fromLatin1(GetParam().name));
    ASSERT_TRUE(addtest::WriteFile(file, GetParam().bytes));
    const clitest::CliResult result = RunTrackLarkDb({"add", device.Root(), file}, 10000);
    EXPECT_FALSE(result.crashed);
    EXPECT_EQ(result.exitCode, GetParam().added ? 0 : 1) << result.out.toStdString();
    EXPECT_EQ(result.out.contains("not a playable music file"), !GetParam().added)
        << result.out.toStdString();
    EXPECT_EQ(MusicFiles(device.Root()).size(), GetParam().added ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MusicFileTable,
    ::testing::Values(MusicFileCase{"empty.mp3", {}, false},
                      MusicFileCase{"random.mp3", RandomBytes(4000), false},
                      MusicFileCase{"text.mp3", QByteArray(3000, 'a'), false},
                      MusicFileCase{"lone_tag.mp3", QByteArray("ID3\x03\0\0\0\0\0\0", 10), false},
                      MusicFileCase{"empty.wav", {}, false},
                      MusicFileCase{"random.wav", RandomBytes(4000), false},
                      MusicFileCase{"no_channels.wav", WavWithFormat(0, 22050), false},
                      MusicFileCase{"no_rate.wav", WavWithFormat(1, 0), false},
                      MusicFileCase{"empty.m4a", {}, false},
                      MusicFileCase{"random.m4a", RandomBytes(4000), false},
                      MusicFileCase{"sound.wav", addtest::WavBytes(22050, 1, 0.5), true}),
    [](const ::testing::TestParamInfo<MusicFileCase>& param) {
        // Test names may hold only letters, digits and underscores, so the dots of the file names
        // become underscores.
        std::string name = param.param.name;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

// A data chunk whose size field claims more than the file holds: the length
// is that of the audio present; one that holds more than it claims: the
// claimed length.
TEST(WavLength, ComesFromTheAudioPresent) {
    QTemporaryDir folder;
    const QByteArray wav = addtest::WavBytes(22050, 1, 1.0);
    const qint64 dataSize = 40;  // the size field of the data chunk
    struct Case {
        const char* name;
        QByteArray bytes;
        quint32 durationMs;
    };
    QByteArray claimsMore = wav;
    // The size field now claims twice the audio bytes that follow the 44-byte header.
    qToLittleEndian<quint32>(2 * (wav.size() - 44), claimsMore.data() + dataSize);
    for (const Case& c : {Case{"whole", wav, 1000}, Case{"cut_short", claimsMore, 1000},
                          Case{"cut_in_half", claimsMore.left(44 + (wav.size() - 44) / 2), 500}}) {
        const QString path = folder.filePath(QString::fromLatin1(c.name) + ".wav");
        ASSERT_TRUE(addtest::WriteFile(path, c.bytes));
        const tlmedia::MediaFacts facts = tlmedia::ReadMediaFacts(path, tlmedia::MediaKind::Wav);
        EXPECT_TRUE(facts.valid) << c.name;
        // Allows 1 ms of rounding.
        EXPECT_NEAR(double(facts.durationMs), double(c.durationMs), 1.0) << c.name;
    }
}

// A file name is bytes: one that is not UTF-8 reaches the program as such and
// the file is added, its title showing the stray byte as U+FFFD.
TEST(FileNameBytes, ANameThatIsNotUtf8IsAdded) {
    addtest::Device device(DeviceDatabase());
    QTemporaryDir sources;
    const QByteArray name = QFile::encodeName(sources.path()) + "/caf\xE9 song.wav";
    const QByteArray wav = addtest::WavBytes(22050, 1, 0.5);
    // O_EXCL fails if the name already exists, so the file written is a new one.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, wav.constData(), size_t(wav.size())), wav.size());
    ::close(fd);
    QProcess add;
    // The shell hands the program the byte 0xE9, which QProcess cannot.
    add.start("/bin/sh", {"-c", "exec \"$0\" add \"$1\" \"$2/caf$(printf '\\351') song.wav\"",
                          QStringLiteral(TRACKLARK_DB_PROGRAM), device.Root(), sources.path()});
    ASSERT_TRUE(add.waitForFinished(30000));
    EXPECT_EQ(add.exitCode(), 0) << add.readAllStandardOutput().toStdString()
                                 << add.readAllStandardError().toStdString();
    // The file is added under a device name, and that name is the one the database holds.
    ASSERT_EQ(MusicFiles(device.Root()).size(), 1);
    EXPECT_EQ(MusicFiles(device.Root()), NamedFiles(device.DbFile()));
    const tldb::DbResult<tldb::TrackList> tracks = tldb::ReadTrackList(device.DbFile());
    ASSERT_TRUE(tracks);
    // The old track 5 plus the new song; the new song's title comes from the file name, with the
    // byte 0xE9 shown as U+FFFD.
    ASSERT_EQ(tracks->songs.size(), 2u);
    EXPECT_EQ(tracks->songs[1].Title(), QStringLiteral("caf\uFFFD song"));
    EXPECT_EQ(::unlink(name.constData()), 0);  // the source stays; Qt could not remove it
}

}  // namespace

// Several tracklark-db writers on one device at once, as real processes:
// every command that reports success has its change in the file, libgpod
// reads the result and `check` finds it clean. A writer that finds the device
// held waits, gives up after its wait with exit 75, and a holder that is
// killed lets the next writer in.
#include "db/DeviceWriteLock.h"
#include "platform/FileLock.h"
#include "tests/cli/CliRunner.h"
#include "tests/edit/edit_add_files_fixtures.h"
#include "tests/interop/support/GpodReader.h"
#include "tests/support/DbImageBuilder.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

using clitest::CliResult;
using clitest::RunTrackLarkDb;

// Tracks get ids 1 to kTracks.
constexpr int kTracks = 20;

// All tracks sit in the master "iPod" and track 1 in "Mix". The playlists go to the builder twice,
// once with 3 and once with 2.
QByteArray Library() {
    std::vector<dbtest::Track> tracks;
    std::vector<quint32> ids;
    for (quint32 id = 1; id <= kTracks; ++id) {
        tracks.push_back(dbtest::Track(id).Title(QStringLiteral("Song %1").arg(id)));
        ids.push_back(id);
    }
    const std::vector<dbtest::Playlist> playlists{dbtest::Playlist("iPod").Master().Items(ids),
                                                  dbtest::Playlist("Mix").Items({1})};
    return dbtest::DbImageBuilder()
        .Tracks(tracks)
        .Playlists(playlists, 3)
        .Playlists(playlists, 2)
        .Build()
        .bytes;
}

// One command of a scenario and what its success must have left in the file.
struct Command {
    // "ROOT" is replaced by the device folder before the process starts.
    QStringList arguments;  // "ROOT" stands for the device folder
    // Runs only for a command that exited 0, on its own result and on the database libgpod parsed
    // after every process ended.
    std::function<void(const CliResult&, const gpodtest::GpodDatabase&)> verify;
};

// Linear search that returns nullptr when no track has the id.
const gpodtest::GpodTrack* TrackWithId(const gpodtest::GpodDatabase& db, quint32 id) {
    for (const gpodtest::GpodTrack& track : db.tracks)
        if (track.id == id) return &track;
    return nullptr;
}

Command SetRating(quint32 id) {
    // (id % 5 + 1) * 20 spreads ratings over 20 to 100: id 3 gives 80 and id 5 gives 20.
    // Neighbouring tracks therefore get different values, and a lost or misplaced update shows.
    const quint32 rating = (id % 5 + 1) * 20;
    return {{"set-rating", "ROOT", QString::number(id), QString::number(rating)},
            [=](const CliResult&, const gpodtest::GpodDatabase& db) {
                const gpodtest::GpodTrack* track = TrackWithId(db, id);
                ASSERT_NE(track, nullptr) << id;
                EXPECT_EQ(track->rating, rating) << "track " << id;
            }};
}

Command NewPlaylist() {
    return {{"new-playlist", "ROOT"},
            [](const CliResult& result, const gpodtest::GpodDatabase& db) {
                // new-playlist prints the generated name. Finding exactly one playlist with it
                // means no two concurrent runs chose the same name and none was lost.
                const QString name = QString::fromUtf8(result.out).trimmed();
                int found = 0;
                for (const gpodtest::GpodPlaylist& playlist : db.playlists)
                    found += playlist.title == name ? 1 : 0;
                EXPECT_EQ(found, 1) << name.toStdString();
            }};
}

Command Add(const QString& wav) {
    return {{"add", "ROOT", wav}, [](const CliResult& result, const gpodtest::GpodDatabase& db) {
                // Static, so the regex is compiled once and shared by every Add verifier.
                static const QRegularExpression added(QStringLiteral("added as track (\\d+)"));
                const QRegularExpressionMatch match = added.match(QString::fromUtf8(result.out));
                ASSERT_TRUE(match.hasMatch()) << result.out.toStdString();
                // The id printed on stdout must name a track in the final file, so the addition
                // survived the other writers.
                EXPECT_NE(TrackWithId(db, match.captured(1).toUInt()), nullptr)
                    << result.out.toStdString();
            }};
}

struct Scenario {
    const char* name;
    // The callback makes a fresh WAV on each call, so a scenario's source files are created only
    // when the test builds its commands.
    std::function<std::vector<Command>(const std::function<QString()>& newWav)> commands;
};

class ConcurrentWriters : public ::testing::TestWithParam<Scenario> {
protected:
    QString NewWav() {
        // wavs_ is pre-incremented, so names start at song1.wav and never repeat within a test.
        const QString path = sources_.filePath(QStringLiteral("song%1.wav").arg(++wavs_));
        EXPECT_TRUE(addtest::WriteFile(path, addtest::WavBytes(22050, 1, 0.1)));
        return path;
    }
    QTemporaryDir sources_;
    int wavs_ = 0;
};

int MusicFileCount(const QString& root) {
    int count = 0;
    QDirIterator it(root + QStringLiteral("/iPod_Control/Music"), QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    // The loop step calls it.next() to advance; hidden files are counted too.
    for (; it.hasNext(); it.next())
        ++count;
    return count;
}

// All commands start at once. The test waits for each, parses the file with libgpod (an empty
// error string means it parsed), and checks that every command succeeded and left its change. It
// also checks that no stray music or iTunes file remains.
TEST_P(ConcurrentWriters, EverySuccessIsInTheFile) {
    addtest::Device device(Library());
    const std::vector<Command> commands = GetParam().commands([this] { return NewWav(); });
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const Command& command : commands) {
        QStringList arguments = command.arguments;
        arguments.replaceInStrings(QStringLiteral("ROOT"), device.Root());
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(QStringLiteral(TRACKLARK_DB_PROGRAM), arguments);
    }
    std::vector<CliResult> results;
    int adds = 0;
    for (std::size_t i = 0; i < processes.size(); ++i) {
        QProcess& process = *processes[i];
        // Allows 120 s per process, since writers that find the device held wait for it.
        ASSERT_TRUE(process.waitForFinished(120000))
            << commands[i].arguments.join(' ').toStdString();
        results.push_back({process.exitCode(), process.readAllStandardOutput(),
                           process.readAllStandardError(), false});
        // Each add command should add exactly one track and one music file, which the totals below
        // use.
        adds += commands[i].arguments.first() == QStringLiteral("add") ? 1 : 0;
    }
    gpodtest::GpodDatabase parsed;
    ASSERT_EQ(gpodtest::ParseWithGpod(device.DbFile(), parsed), QString());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(commands[i].arguments.join(' ').toStdString());
        EXPECT_EQ(results[i].exitCode, 0) << results[i].err.toStdString();
        // Verifying only on success avoids a second, misleading failure for a command already
        // reported above.
        if (results[i].exitCode == 0) commands[i].verify(results[i], parsed);
    }
    EXPECT_EQ(parsed.tracks.size(), std::size_t(kTracks + adds));
    // Equal counts mean each add left exactly one file and no music file is left that the database
    // does not name.
    EXPECT_EQ(MusicFileCount(device.Root()), adds) << "no music file the database does not name";
    EXPECT_EQ(RunTrackLarkDb({"check", device.DbFile()}).exitCode, 0);
    // Only iTunesDB may remain in the iTunes folder, so no lock, backup or temporary file is left
    // behind.
    EXPECT_EQ(QDir(device.Root() + QStringLiteral("/iPod_Control/iTunes")).entryList(QDir::Files),
              QStringList{"iTunesDB"});
}

// ratings runs one set-rating per track; new_playlists runs the same command ten times; adds runs
// six adds with separate WAV files; mixed runs four rounds of add, set-rating on tracks 1 to 4,
// and new-playlist, twelve commands in all.
INSTANTIATE_TEST_SUITE_P(
    Table, ConcurrentWriters,
    ::testing::Values(Scenario{"ratings",
                               [](const auto&) {
                                   std::vector<Command> commands;
                                   for (quint32 id = 1; id <= kTracks; ++id)
                                       commands.push_back(SetRating(id));
                                   return commands;
                               }},
                      Scenario{"new_playlists",
                               [](const auto&) { return std::vector<Command>(10, NewPlaylist()); }},
                      Scenario{"adds",
                               [](const auto& newWav) {
                                   std::vector<Command> commands;
                                   for (int i = 0; i < 6; ++i)
                                       commands.push_back(Add(newWav()));
                                   return commands;
                               }},
                      Scenario{"mixed",
                               [](const auto& newWav) {
                                   std::vector<Command> commands;
                                   for (quint32 i = 1; i <= 4; ++i) {
                                       commands.push_back(Add(newWav()));
                                       commands.push_back(SetRating(i));
                                       commands.push_back(NewPlaylist());
                                   }
                                   return commands;
                               }}),
    [](const ::testing::TestParamInfo<Scenario>& param) { return std::string(param.param.name); });

// A child process that holds the device's lock until it is killed.
class LockHolder {
public:
    // The pipe lets the parent block until the child has tried the lock. The child writes 'L' if
    // it got the lock within 5 s and 'x' otherwise, then pauses forever, so its lock stays in
    // scope. A failed pipe leaves pid_ at -1 and locked_ false; a child that dies before writing
    // gives end of file, and locked_ stays false.
    explicit LockHolder(const QString& dbFile) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            platform::ExclusiveFileLock::Outcome outcome{};
            QString why;
            auto lock = platform::ExclusiveFileLock::Acquire(
                tldb::DeviceWriteLock::LockFilePath(dbFile), std::chrono::seconds(5), outcome, why);
            const char byte = lock ? 'L' : 'x';
            // _exit ends the child without running the exit handlers and destructors it inherited
            // from the parent.
            if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        locked_ = ::read(ready[0], &byte, 1) == 1 && byte == 'L';
        ::close(ready[0]);
    }
    ~LockHolder() { Kill(); }
    bool Locked() const { return locked_; }
    // SIGKILL cannot be caught, so the child's lock is released only by its death. waitpid reaps
    // the child, and setting pid_ to -1 makes later calls and the destructor do nothing.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool locked_ = false;
};

// The child process inherits the variable from this process's environment; it is unset afterwards
// so it does not reach later runs.
CliResult RunWithWait(const QStringList& arguments, const char* seconds) {
    qputenv("TRACKLARK_WRITER_WAIT", seconds);
    CliResult result = RunTrackLarkDb(arguments);
    qunsetenv("TRACKLARK_WRITER_WAIT");
    return result;
}

TEST(WriterLock, ABusyDeviceIsRefusedAfterTheWaitAndAKilledHolderLetsGo) {
    addtest::Device device(Library());
    const QByteArray before = device.Database();
    LockHolder holder(device.DbFile());
    ASSERT_TRUE(holder.Locked());

    // With a 0.3 s wait and the lock still held, the writer must give up with exit 75 and leave
    // the database as it was.
    const CliResult busy = RunWithWait({"set-rating", device.Root(), "3", "80"}, "0.3");
    EXPECT_EQ(busy.exitCode, 75) << busy.err.toStdString();
    EXPECT_TRUE(busy.err.contains("the device is busy")) << busy.err.toStdString();
    EXPECT_EQ(device.Database(), before);

    holder.Kill();
    // Once the holder has been killed, the same command gets the lock and writes.
    const CliResult after = RunWithWait({"set-rating", device.Root(), "3", "80"}, "0.3");
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
    EXPECT_NE(device.Database(), before);
    // No lock file remains once the writer has finished.
    EXPECT_FALSE(QFile::exists(tldb::DeviceWriteLock::LockFilePath(device.DbFile())));
}

}  // namespace

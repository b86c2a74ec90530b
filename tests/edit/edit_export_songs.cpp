// Copying songs out of the device: existing files, names taken twice in one
// run, failures counted while the rest is copied, sources that must stay on
// the device, and a cancel that leaves nothing half-written.
#include "edit/ExportSongs.h"

#include "tests/edit/EditTestSupport.h"
#include "tests/edit/edit_export_fixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>

namespace {

using exporttest::DeviceAndFolder;
using exporttest::Song;
using tledit::ExportFailure;
using tledit::ExportOutcome;

// Records what the run reports, and can cancel it at a chosen moment.
class Recorder : public tledit::ExportObserver {
public:
    // Handed to ExportSongs as its cancel flag in the two cancel tests; only the callbacks below
    // ever set it to true.
    std::atomic<bool> cancel{false};
    // Compared with ExportSongResult::song, which counts from 0 in request order; -1 matches no
    // song, so by default nothing cancels.
    int cancelAfterSong = -1;  // cancel once this song has finished
    // When true, the very first BytesCopied report raises the cancel flag, which lands inside the
    // first slice of the first song being copied.
    bool cancelInFirstSlice = false;
    // One result per song, in the order reported, including songs that failed.
    std::vector<tledit::ExportSongResult> finished;
    // Target file names as SongStarted reports them, so a cancel test can check that no later song
    // was begun.
    QStringList started;
    // Stays at -1 unless Planned is called.
    qint64 plannedBytes = -1;
    // The running total from the latest BytesCopied. ReportsPlannedAndCopiedBytes expects it to
    // end at the sum of all songs, so the count goes on across songs.
    qint64 lastBytes = 0;

    // The first argument is ignored; only the planned total is kept.
    void Planned(int, qint64 totalBytes) override { plannedBytes = totalBytes; }
    void SongStarted(int, const QString& fileName) override { started << fileName; }
    void BytesCopied(qint64 bytesDone) override {
        lastBytes = bytesDone;
        if (cancelInFirstSlice) cancel = true;
    }
    void SongFinished(const tledit::ExportSongResult& result) override {
        finished.push_back(result);
        if (result.song == cancelAfterSong) cancel = true;
    }
};

TEST(ExportSongs, OverwriteClearedKeepsTheExistingFileAndSkipsTheSong) {
    DeviceAndFolder fixture;
    fixture.WriteTarget("Hello.mp3", "old");
    // Overwriting is off, so the "new" song meets the existing "old" Hello.mp3.
    tledit::ExportRequest request = fixture.Request(false);
    request.songs = {Song("Hello", fixture.AddSong("ABCD.mp3", "new")),
                     Song("Other", fixture.AddSong("EFGH.mp3", "other"))};

    const tledit::ExportSummary summary = tledit::ExportSongs(request);

    EXPECT_EQ(summary.copied, 1);
    EXPECT_EQ(summary.skipped, 1);
    EXPECT_EQ(summary.failed, 0);
    EXPECT_EQ(fixture.TargetBytes("Hello.mp3"), QByteArray("old"));
    EXPECT_EQ(fixture.TargetBytes("Other.mp3"), QByteArray("other"));
    // No numbered copy such as "Hello (2).mp3" is made for the skipped song; the folder holds
    // exactly the two names.
    EXPECT_EQ(fixture.TargetEntries(), (QStringList{"Hello.mp3", "Other.mp3"}));
}

TEST(ExportSongs, OverwriteTickedReplacesTheExistingFile) {
    DeviceAndFolder fixture;
    // The old content is longer than the new, so equal bytes afterwards also show that the target
    // was not overwritten in place over its old length.
    fixture.WriteTarget("Hello.mp3", "old and longer");
    tledit::ExportRequest request = fixture.Request(true);
    request.songs = {Song("Hello", fixture.AddSong("ABCD.mp3", "new"))};
    Recorder recorder;

    const tledit::ExportSummary summary = tledit::ExportSongs(request, &recorder);

    EXPECT_EQ(summary.copied, 1);
    ASSERT_EQ(recorder.finished.size(), 1u);
    // Replaced, not a plain copy, tells the observer that an existing file gave way.
    EXPECT_EQ(recorder.finished[0].outcome, ExportOutcome::Replaced);
    EXPECT_EQ(fixture.TargetBytes("Hello.mp3"), QByteArray("new"));
    EXPECT_EQ(fixture.TargetEntries(), QStringList{"Hello.mp3"});
}

// The second and third song of one run that want "Hello.mp3" (in any letter
// case, as FAT folders compare) are numbered; with overwriting on they still
// replace only the file that was there before the run, never each other.
TEST(ExportSongs, SameNameInOneRunIsNumberedWhateverTheOverwriteChoice) {
    // Both choices must give the same three names; only what happens to the file that was there
    // before differs.
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "overwrite" : "keep");
        DeviceAndFolder fixture;
        fixture.WriteTarget("Hello.mp3", "before the run");
        tledit::ExportRequest request = fixture.Request(overwrite);
        request.songs = {Song("Hello", fixture.AddSong("AAAA.mp3", "first")),
                         Song("hello", fixture.AddSong("BBBB.mp3", "second")),
                         Song("Hello", fixture.AddSong("CCCC.mp3", "third"))};

        const tledit::ExportSummary summary = tledit::ExportSongs(request);

        // Each numbered name keeps its own song's letter case ("hello" becomes "hello (2).mp3").
        // The number is the name's use in the run: the second claim gets (2) and the third gets
        // (3).
        EXPECT_EQ(fixture.TargetEntries(),
                  (QStringList{"Hello (3).mp3", "Hello.mp3", "hello (2).mp3"}));
        EXPECT_EQ(fixture.TargetBytes("Hello.mp3"),
                  overwrite ? QByteArray("first") : QByteArray("before the run"));
        EXPECT_EQ(fixture.TargetBytes("hello (2).mp3"), QByteArray("second"));
        EXPECT_EQ(fixture.TargetBytes("Hello (3).mp3"), QByteArray("third"));
        // With overwriting on, the first song replaces the old file and all three count as copied.
        // With it off, the first song is skipped, yet its name still counts as taken, so the other
        // two are still numbered (2) and (3).
        EXPECT_EQ(summary.copied, overwrite ? 3 : 2);
        EXPECT_EQ(summary.skipped, overwrite ? 0 : 1);
    }
}

// A missing source and a target that cannot be written are failures with
// their reason; the songs around them are copied.
TEST(ExportSongs, FailuresAreCountedAndTheRestIsCopied) {
    DeviceAndFolder fixture;
    // A folder holding a file stands where the third song's copy would go:
    // no rename replaces it, whoever runs the test.
    QDir(fixture.Target()).mkpath("Blocked.mp3/inside");
    // Overwriting is on, so the existing Blocked.mp3 cannot be skipped as in the first test. Its
    // song has to try the replacement and fail on the write.
    tledit::ExportRequest request = fixture.Request(true);
    request.songs = {Song("One", fixture.AddSong("AAAA.mp3", "1")),
                     Song("Gone", QStringLiteral(":iPod_Control:Music:F01:NONE.mp3")),
                     Song("Blocked", fixture.AddSong("BBBB.mp3", "2")),
                     Song("Two", fixture.AddSong("CCCC.mp3", "3"))};

    const tledit::ExportSummary summary = tledit::ExportSongs(request);

    EXPECT_EQ(summary.copied, 2);
    EXPECT_EQ(summary.failed, 2);
    ASSERT_EQ(summary.firstFailures.size(), 2u);
    // Failures keep the song's index in the request, in run order.
    EXPECT_EQ(summary.firstFailures[0].song, 1);
    EXPECT_EQ(summary.firstFailures[0].failure, ExportFailure::SourceMissing);
    EXPECT_EQ(summary.firstFailures[1].song, 2);
    EXPECT_EQ(summary.firstFailures[1].failure, ExportFailure::WriteFailed);
    // A write failure carries the system error number alongside the reason.
    EXPECT_NE(summary.firstFailures[1].systemError, 0);
    // Only the blocking folder and the two good copies remain; the failed write leaves no file of
    // its own behind.
    EXPECT_EQ(fixture.TargetEntries(), (QStringList{"Blocked.mp3", "One.mp3", "Two.mp3"}));
    EXPECT_EQ(fixture.TargetBytes("Two.mp3"), QByteArray("3"));
}

TEST(ExportSongs, ReadOnlyFolderFailsEverySongWithTheSystemsReason) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write into read-only folders";
    DeviceAndFolder fixture;
    tledit::ExportRequest request = fixture.Request();
    request.songs = {Song("One", fixture.AddSong("AAAA.mp3", "1")),
                     Song("Two", fixture.AddSong("BBBB.mp3", "2"))};
    // Only the target loses write permission, after the sources are already on the device, so
    // reading still works and every song fails on the folder alone.
    QFile::setPermissions(fixture.Target(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    const tledit::ExportSummary summary = tledit::ExportSongs(request);

    // Write permission comes back right after the run, before any check, so the folder is usable
    // again for the rest of the test and for its cleanup.
    QFile::setPermissions(fixture.Target(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(summary.copied, 0);
    EXPECT_EQ(summary.failed, 2);
    EXPECT_EQ(summary.firstFailures.at(0).failure, ExportFailure::TargetUnwritable);
    // The reason is the operating system's own error, EACCES for a folder without write
    // permission.
    EXPECT_EQ(summary.firstFailures.at(0).systemError, EACCES);
    EXPECT_TRUE(fixture.TargetEntries().isEmpty());
}

struct SourceCase {
    std::string name;
    QString location;
    ExportFailure failure;
};

class SourceTest : public ::testing::TestWithParam<SourceCase> {};

// Locations are database texts: none may reach a file outside the device.
TEST_P(SourceTest, LocationsThatLeaveTheDeviceAreRefused) {
    DeviceAndFolder fixture;
    // A real file at F01, so the EmptyStep case would reach an existing song except for its empty
    // step.
    fixture.AddSong("ABCD.mp3", "on the device");
    QTemporaryDir outside;
    const QString outsideFile = outside.filePath("secret.mp3");
    {
        QFile file(outsideFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("private");
    }
    // LINK.mp3 inside the device and the F02 folder are links to the outside file and folder.
    // Following either would read the "private" bytes.
    QFile::link(outsideFile, fixture.Root() + "/iPod_Control/Music/F01/LINK.mp3");
    QFile::link(outside.path(), fixture.Root() + "/iPod_Control/Music/F02");
    tledit::ExportRequest request = fixture.Request();
    request.songs = {Song("Song", GetParam().location)};

    const tledit::ExportSummary summary = tledit::ExportSongs(request);

    EXPECT_EQ(summary.failed, 1);
    ASSERT_EQ(summary.firstFailures.size(), 1u);
    EXPECT_EQ(summary.firstFailures[0].failure, GetParam().failure);
    // Nothing reaches the target folder, so the outside file's bytes are never copied.
    EXPECT_TRUE(fixture.TargetEntries().isEmpty());
}

// Malformed texts (parent steps, a slash inside a step, an absolute path, an empty step, the empty
// text) are BadLocation. Well-formed ones get their own reason: links reaching out, a folder, and
// an F09 folder that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Sources, SourceTest,
    ::testing::Values(
        SourceCase{"ParentSteps", ":iPod_Control:Music:..:..:..:secret.mp3",
                   ExportFailure::BadLocation},
        SourceCase{"SlashInStep", ":iPod_Control:Music:F01:../../../secret.mp3",
                   ExportFailure::BadLocation},
        SourceCase{"AbsolutePath", "/etc/passwd", ExportFailure::BadLocation},
        SourceCase{"EmptyStep", ":iPod_Control::Music:F01:ABCD.mp3", ExportFailure::BadLocation},
        SourceCase{"Empty", "", ExportFailure::BadLocation},
        SourceCase{"LinkedFileOut", ":iPod_Control:Music:F01:LINK.mp3",
                   ExportFailure::SourceOutsideDevice},
        SourceCase{"LinkedFolderOut", ":iPod_Control:Music:F02:secret.mp3",
                   ExportFailure::SourceOutsideDevice},
        SourceCase{"Folder", ":iPod_Control:Music:F01", ExportFailure::SourceNotAFile},
        SourceCase{"Missing", ":iPod_Control:Music:F09:ABCD.mp3", ExportFailure::SourceMissing}),
    edittest::CaseName());

TEST(ExportSongs, LocationStepsAreMatchedIgnoringLetterCase) {
    DeviceAndFolder fixture;
    // Every step, the extension included, differs in letter case from the location in the request
    // below.
    fixture.AddFile("IPOD_CONTROL/MUSIC/f01/abcd.MP3", "found");
    tledit::ExportRequest request = fixture.Request();
    request.songs = {Song("Song", ":iPod_Control:Music:F01:ABCD.mp3")};

    EXPECT_EQ(tledit::ExportSongs(request).copied, 1);
    EXPECT_EQ(fixture.TargetBytes("Song.mp3"), QByteArray("found"));
}

// A song larger than one slice, cancelled after its first slice: neither the
// song nor a temporary file is left, and no later song is started.
TEST(ExportSongs, CancelInsideAFileLeavesNothingOfIt) {
    DeviceAndFolder fixture;
    // 20 << 20 bytes is 20 MiB, so the cancel raised by the first BytesCopied falls while this
    // song is still unfinished.
    const QByteArray big(20 << 20, 'b');
    tledit::ExportRequest request = fixture.Request();
    request.songs = {Song("Big", fixture.AddSong("AAAA.mp3", big)),
                     Song("Next", fixture.AddSong("BBBB.mp3", "next"))};
    Recorder recorder;
    recorder.cancelInFirstSlice = true;

    // The recorder serves both as the observer and as the holder of the cancel flag.
    const tledit::ExportSummary summary = tledit::ExportSongs(request, &recorder, &recorder.cancel);

    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(summary.copied, 0);
    EXPECT_EQ(summary.failed, 0);
    // The bytes of the abandoned slice are not counted, because the song never finished.
    EXPECT_EQ(summary.bytesCopied, 0);
    // "Next" was never begun once the cancel was seen.
    EXPECT_EQ(recorder.started, QStringList{"Big.mp3"});
    EXPECT_TRUE(fixture.TargetEntries().isEmpty());
}

TEST(ExportSongs, CancelBetweenSongsKeepsTheFinishedCopies) {
    DeviceAndFolder fixture;
    tledit::ExportRequest request = fixture.Request();
    request.songs = {Song("One", fixture.AddSong("AAAA.mp3", "1")),
                     Song("Two", fixture.AddSong("BBBB.mp3", "22"))};
    Recorder recorder;
    // The cancel is raised when song 0, "One", finishes, so "Two" is never copied.
    recorder.cancelAfterSong = 0;

    const tledit::ExportSummary summary = tledit::ExportSongs(request, &recorder, &recorder.cancel);

    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(summary.copied, 1);
    EXPECT_EQ(fixture.TargetEntries(), QStringList{"One.mp3"});
    // The plan covers both songs before the cancel: 1 byte for "1" plus 2 bytes for "22" gives 3.
    EXPECT_EQ(recorder.plannedBytes, 3);
}

TEST(ExportSongs, ReportsPlannedAndCopiedBytes) {
    DeviceAndFolder fixture;
    // (9 << 20) + 5 = 9437189 bytes, not a whole number of MiB.
    const QByteArray big((9 << 20) + 5, 'x');
    tledit::ExportRequest request = fixture.Request();
    request.songs = {Song("Big", fixture.AddSong("AAAA.mp3", big)),
                     Song("Gone", ":iPod_Control:Music:F01:NONE.mp3"),
                     Song("Small", fixture.AddSong("BBBB.mp3", "abc"))};
    Recorder recorder;

    const tledit::ExportSummary summary = tledit::ExportSongs(request, &recorder);

    // The missing song adds nothing to the plan: 9437189 + 3 = 9437192, the same total that is
    // reported as copied.
    EXPECT_EQ(recorder.plannedBytes, big.size() + 3);
    EXPECT_EQ(recorder.lastBytes, big.size() + 3);
    EXPECT_EQ(summary.bytesCopied, big.size() + 3);
    EXPECT_EQ(fixture.TargetBytes("Big.mp3"), big);
    // The missing song still gets a finished report, so there are three results for three songs.
    EXPECT_EQ(recorder.finished.size(), 3u);
}

}  // namespace

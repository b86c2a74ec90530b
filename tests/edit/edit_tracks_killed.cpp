// A process killed while it rewrites a large database leaves the old file or
// the complete new one, never a mixture: the rewrite is committed atomically.
#include "db/DbEditBuffer.h"
#include "edit/AddTracks.h"
#include "edit/DeleteSongs.h"
#include "tests/support/DbImageBuilder.h"
#include "tests/support/NewSongs.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <random>

using namespace dbtest;

namespace {

const quint32 kFixedTime = 3'800'000'000u;

tledit::MacClock FixedClock() {
    return [] { return kFixedTime; };
}

std::vector<tledit::NewTrackFacts> Batch() {
    return dbtest::NumberedSongs(
        dbtest::NewSong("Added").Artist("Someone").Location(":iPod_Control:Music:F07:A.mp3"), 20);
}

const std::vector<quint32> kDeleted = {100, 2000, 7777, 13999};

// Runs `rewrite` on a copy of `old` in a child process and kills the child
// after `delayUs`; returns what the file holds afterwards.
QByteArray RunAndKill(const QByteArray& old, const std::function<bool(const QString&)>& rewrite,
                      int delayUs, bool& finished) {
    TempDb file(old);
    const pid_t child = fork();
    if (child == 0) _exit(rewrite(file.path()) ? 0 : 3);
    if (delayUs >= 0) {
        usleep(useconds_t(delayUs));
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return file.ReadBack();
}

void ExpectOldOrNew(const QByteArray& old, const QByteArray& expectedNew,
                    const std::function<bool(const QString&)>& rewrite) {
    ASSERT_NE(old, expectedNew);
    bool finished = false;
    EXPECT_EQ(RunAndKill(old, rewrite, -1, finished), expectedNew);  // left to finish
    EXPECT_TRUE(finished);
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> delayUs(0, 400'000);
    int oldSeen = 0;
    int newSeen = 0;
    for (int round = 0; round < 8; ++round) {
        const QByteArray after = RunAndKill(old, rewrite, delayUs(random), finished);
        EXPECT_TRUE(after == old || after == expectedNew)
            << "round " << round << ": " << after.size() << " bytes";
        oldSeen += after == old;
        newSeen += after == expectedNew;
    }
    // Which outcomes the kills met depends on the machine's speed; shown, not asserted.
    std::printf("killed rounds: %d left the old file, %d the new one\n", oldSeen, newSeen);
}

TEST(KilledRewrite, DeleteLeavesTheOldOrTheNewFile) {
    const QByteArray old = BuildSyntheticDatabase(14'000);  // about 20 MB
    tldb::DbEditBuffer buffer(old, QStringLiteral("unused"));
    tledit::DeleteSongsIn(buffer, kDeleted, {}, QLocale());
    QStringList ids;
    for (quint32 id : kDeleted)
        ids << QString::number(id);
    ExpectOldOrNew(old, buffer.Bytes(), [&](const QString& path) {
        return tledit::DeleteSelectedSongs(path, ids, {}).ok;
    });
}

TEST(KilledRewrite, AddLeavesTheOldOrTheNewFile) {
    const QByteArray old = BuildSyntheticDatabase(14'000);
    tldb::DbEditBuffer buffer(old, QStringLiteral("unused"));
    tledit::AddTracksIn(buffer, Batch(), QStringLiteral("Favourites"), FixedClock(), QLocale());
    ExpectOldOrNew(old, buffer.Bytes(), [&](const QString& path) {
        return tledit::AddTracksToDatabase(path, Batch(), QStringLiteral("Favourites"), nullptr,
                                           FixedClock())
            .ok;
    });
}

}  // namespace

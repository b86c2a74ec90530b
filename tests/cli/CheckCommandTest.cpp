// tracklark-db check: a sound file passes, each broken invariant is reported
// with the offset of the chunk that breaks it.
#include "tests/cli/CliRunner.h"
#include "tests/support/DbImageBuilder.h"

#include <functional>

#include <gtest/gtest.h>

using namespace dbtest;
using clitest::RunTrackLarkDb;

namespace {

// Two tracks, 52 and 53, in a master playlist holding both and a Mix playlist holding 53, so three
// playlist items in all.
BuiltDb Library() {
    return DbImageBuilder()
        .Tracks({Track(52).Title(QStringLiteral("One")), Track(53).Title(QStringLiteral("Two"))})
        .Playlists({Playlist(QStringLiteral("iPod")).Master().Items({52, 53}),
                    Playlist(QStringLiteral("Mix")).Items({53})})
        .Build();
}

TEST(CheckCommand, SoundDatabasePasses) {
    TempDb db(Library().bytes);
    const auto result = RunTrackLarkDb({QStringLiteral("check"), db.path()});
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains("no problems found"));
    EXPECT_TRUE(result.err.isEmpty());
}

struct Breakage {
    const char* name;
    std::function<qint64(BuiltDb&)> apply;  // breaks one invariant, returns the offset to report
};

TEST(CheckCommand, EachBrokenInvariantIsReportedWithItsOffset) {
    const Breakage cases[] = {
        {"file size",
         [](BuiltDb& d) {
             // Header field 8 grows by 8 with no bytes added, so the stated total no longer
             // matches the file; it is reported at the header, offset 0.
             d.SetU32(8, d.U32(8) + 8);
             return qint64(0);
         }},
        {"section size",  // 8 stray bytes inside the last section, counted by it and the header
         [](BuiltDb& d) {
             d.bytes.append(QByteArray(8, '\0'));
             d.SetU32(8, d.U32(8) + 8);
             d.SetU32(d.sectionStarts[1] + 8, d.U32(d.sectionStarts[1] + 8) + 8);
             return d.sectionStarts[1];
         }},
        {"track count",
         [](BuiltDb& d) {
             // Follows the size stored at the first section's offset 4 to the list after its
             // header, then sets that list's count at offset 8 to 1 while two tracks follow.
             const qint64 list = d.sectionStarts[0] + d.U32(d.sectionStarts[0] + 4);
             d.SetU32(list + 8, 1);
             return d.sectionStarts[0];  // the section's size no longer adds up
         }},
        {"item count",
         [](BuiltDb& d) {
             // The master's item count at offset 16 drops to 1 while the master still holds two
             // items.
             d.SetU32(d.playlistStarts[0] + 16, 1);
             return d.playlistStarts[0];
         }},
        {"duplicate id",
         [](BuiltDb& d) {
             // The second track's id becomes 52, the same as the first track's.
             d.SetU32(d.trackStarts[1] + 16, 52);
             return d.trackStarts[1];
         }},
        {"dangling item",
         [](BuiltDb& d) {
             // The third item now points at track id 999, which no track has.
             d.SetU32(d.itemStarts[2] + 24, 999);
             return d.itemStarts[2];
         }},
    };
    for (const Breakage& breakage : cases) {
        SCOPED_TRACE(breakage.name);
        BuiltDb broken = Library();
        // Each case starts from a fresh library, so no breakage leaks into the next; check exits 1
        // when it finds problems.
        const qint64 offset = breakage.apply(broken);
        TempDb db(broken.bytes);
        const auto result = RunTrackLarkDb({QStringLiteral("check"), db.path()});
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.exitCode, 1);
        // The trailing space keeps an offset such as 12 from matching inside 120.
        EXPECT_TRUE(result.out.contains(QStringLiteral("offset %1 ").arg(offset).toUtf8()))
            << result.out.toStdString();
    }
}

// A file that cannot be opened exits 2, unlike 1 for a readable file with problems, and gives one
// stderr line.
TEST(CheckCommand, MissingFileExitsWith2) {
    const auto result =
        RunTrackLarkDb({QStringLiteral("check"), QStringLiteral("/nonexistent/iTunesDB")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.ErrLines().size(), 1);
}

}  // namespace

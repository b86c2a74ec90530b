// Damaged databases are refused by every writer before anything is written:
// exit 2 naming an offset, the file byte for byte as it was, no music file
// copied. `dump` reports a file whose length is not its header's as damage.
#include "db/ChunkTree.h"
#include "tests/cli/CliRunner.h"
#include "tests/edit/edit_add_files_fixtures.h"
#include "tests/support/DbImageBuilder.h"

#include <QDirIterator>

#include <gtest/gtest.h>

#include <functional>

namespace {

using clitest::RunTrackLarkDb;

// Each call builds a fresh image, so every damage and every writer below starts from the same
// bytes: tracks 5 and 7, a master playlist holding both and "Mix" holding 5.
dbtest::BuiltDb Library() {
    const std::vector<dbtest::Playlist> playlists{dbtest::Playlist("iPod").Master().Items({5, 7}),
                                                  dbtest::Playlist("Mix").Items({5})};
    return dbtest::DbImageBuilder()
        .Tracks({dbtest::Track(5).Title("Five"), dbtest::Track(7).Title("Seven")})
        .Playlists(playlists, 3)
        .Playlists(playlists, 2)
        .Build();
}

// A named way to spoil a built image; the name also becomes the suffix of each instantiated test's
// name.
struct Damage {
    const char* name;
    // The BuiltDb is taken by value, so edits made through SetU32 change a copy and only the
    // returned bytes carry the damage.
    std::function<QByteArray(dbtest::BuiltDb db)> apply;
};

// Adds by to the 32-bit field at offset field and returns the whole image; a stored count of 2
// raised by 1 reads 3.
QByteArray Raise(dbtest::BuiltDb db, qint64 field, quint32 by) {
    db.SetU32(field, db.U32(field) + by);
    return db.bytes;
}

// Offset of the track count: the start of the first section's list plus 8.
qint64 TrackListCount(const dbtest::BuiltDb& db) {
    const tldb::ByteView view(db.bytes);
    const tldb::SectionRef tracks = tldb::ListSections(view).front();
    return tldb::ReadSectionList(view, tracks).start + 8;
}

// The dump test below picks entries 0 and 3 by index, so the first and fourth entries must stay
// the section cut and the trailing bytes.
const Damage kDamages[] = {
    {"cut_at_a_section", [](dbtest::BuiltDb db) { return db.bytes.left(db.sectionStarts[1]); }},
    {"cut_at_a_track", [](dbtest::BuiltDb db) { return db.bytes.left(db.trackStarts[1]); }},
    {"cut_at_an_item", [](dbtest::BuiltDb db) { return db.bytes.left(db.itemStarts.back()); }},
    {"bytes_after_the_end", [](dbtest::BuiltDb db) { return db.bytes + QByteArray(16, '\0'); }},
    {"track_count_raised", [](dbtest::BuiltDb db) { return Raise(db, TrackListCount(db), 1); }},
    {"item_count_raised",
     [](dbtest::BuiltDb db) { return Raise(db, db.playlistStarts[1] + 16, 1); }},
    {"track_size_altered", [](dbtest::BuiltDb db) { return Raise(db, db.trackStarts[0] + 8, 4); }},
    {"header_total_altered", [](dbtest::BuiltDb db) { return Raise(db, 8, 4); }},
    {"item_naming_no_track",
     [](dbtest::BuiltDb db) {
         // Tracks 5 and 7 are the only ones built, so id 999 names no track.
         db.SetU32(db.itemStarts[0] + 24, 999);
         return db.bytes;
     }},
};

// ROOT and WAV are placeholders, replaced in each run by the device folder and the source WAV.
const QStringList kWriters[] = {
    {"set-rating", "ROOT", "5", "20"},  {"set-info", "ROOT", "5", "--title", "New"},
    {"new-playlist", "ROOT"},           {"rename-playlist", "ROOT", "Mix", "Other"},
    {"delete-playlist", "ROOT", "Mix"}, {"add-to-playlist", "ROOT", "Mix", "7"},
    {"delete-songs", "ROOT", "5"},      {"add", "ROOT", "WAV"},
};

// Counts files at any depth under Music, hidden ones included; a device without a Music folder
// counts 0.
int MusicFileCount(const QString& root) {
    int count = 0;
    QDirIterator it(root + "/iPod_Control/Music", QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    for (; it.hasNext(); it.next())
        ++count;
    return count;
}

class DamagedDatabase : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedDatabase, EveryWriterRefusesItAndLeavesItAsItWas) {
    const QByteArray damaged = GetParam().apply(Library());
    QTemporaryDir sources;
    const QString wav = sources.filePath("song.wav");
    ASSERT_TRUE(addtest::WriteFile(wav, addtest::WavBytes(22050, 1, 0.1)));
    // The arguments are taken by copy, so replacing the placeholders never changes kWriters for
    // the next damage.
    for (QStringList arguments : kWriters) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // A fresh device for each writer, so nothing one writer might have done can hide a refusal
        // by the next.
        addtest::Device device(damaged);
        arguments.replaceInStrings("ROOT", device.Root());
        arguments.replaceInStrings("WAV", wav);
        const clitest::CliResult result = RunTrackLarkDb(arguments);
        EXPECT_EQ(result.exitCode, 2) << result.out.toStdString() << result.err.toStdString();
        EXPECT_TRUE(result.err.contains("offset")) << result.err.toStdString();
        // The database must match the damaged bytes exactly, not just still fail to load.
        EXPECT_EQ(device.Database(), damaged);
        // Only the add writer gets a music file; zero files proves it refused before copying.
        EXPECT_EQ(MusicFileCount(device.Root()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedDatabase, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& param) {
                             return std::string(param.param.name);
                         });

// Both cases fail the header's length check, at a cut and with 16 extra bytes, and are reported at
// offset 0 either way.
TEST(DumpOfADamagedDatabase, ALengthOtherThanTheHeadersIsDamageAndForcePrintsWhatCanBeRead) {
    struct Case {
        QByteArray bytes;
        bool readable;  // the readers still find the tracks
    };
    for (const Case& c :
         {Case{kDamages[0].apply(Library()), false}, Case{kDamages[3].apply(Library()), true}}) {
        dbtest::TempDb file(c.bytes);
        // Without --force the dump writes nothing to stdout and exactly one line to stderr.
        const clitest::CliResult refused = RunTrackLarkDb({"dump", file.path()});
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
        EXPECT_EQ(refused.ErrLines().size(), 1);
        EXPECT_TRUE(refused.err.contains("offset 0")) << refused.err.toStdString();

        // With --force the exit code stays 2 and the damage is still reported, but the readable
        // tracks are printed, so "Five" appears.
        const clitest::CliResult forced = RunTrackLarkDb({"dump", "--force", file.path()});
        EXPECT_EQ(forced.exitCode, 2);
        EXPECT_TRUE(forced.out.contains("Five")) << forced.out.toStdString();
        EXPECT_TRUE(forced.err.contains("offset 0")) << forced.err.toStdString();
    }
}

}  // namespace

// Every writer is all or nothing: a failure at any step of the commit leaves
// the old file byte for byte and no temporary file; a database with a
// checksum is refused by every writer and left untouched.
#include "edit/AddSongToPlaylist.h"
#include "edit/AddTracks.h"
#include "edit/AppendNewPlaylist.h"
#include "edit/DeletePlaylist.h"
#include "edit/DeleteSongs.h"
#include "edit/RenamePlaylist.h"
#include "edit/RewriteSongInfo.h"
#include "edit/SetSongRating.h"
#include "edit/WritableDatabase.h"

#include "db/AtomicFileWrite.h"
#include "tests/edit/EditTestSupport.h"
#include "tests/support/DbImageBuilder.h"
#include "tests/support/NewSongs.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using dbtest::DbImageBuilder;
using dbtest::Playlist;
using dbtest::Track;

struct Writer {
    const char* name;
    std::function<tldb::DbStatus(const QString&)> run;
};

std::vector<Writer> Writers() {
    tledit::TSongInfoType info;
    info.Title = "New";
    info.FileType = "MPEG audio file";
    info.Location = ":iPod_Control:Music:F00:ABCD.mp3";
    return {
        {"rename",
         [](const QString& db) { return tledit::RenamePlaylist(db, "Mix", "Summer Mix"); }},
        {"rating", [](const QString& db) { return tledit::SetSongRating(db, "7", 100); }},
        {"song info",
         [info](const QString& db) { return tledit::RewriteSongInfo(db, "7", info, 40); }},
        {"new playlist",
         [](const QString& db) {
             tledit::NewPlaylistResult result;
             return tledit::AppendNewPlaylist(db, result);
         }},
        {"add to playlist",
         [](const QString& db) { return tledit::AddSongToPlaylist(db, "Mix", "7"); }},
        {"delete playlist", [](const QString& db) { return tledit::DeletePlaylist(db, "Mix"); }},
        {"add tracks",
         [](const QString& db) {
             return tledit::AddTracksToDatabase(
                 db, {dbtest::NewSong::Wav("w"), dbtest::NewSong("m").Artist("Someone")}, "Mix");
         }},
        {"delete songs",
         [](const QString& db) {
             return tledit::DeleteSelectedSongs(db, {"7"}, tledit::SongDeletionView{false, {}});
         }},
    };
}

dbtest::BuiltDb Image() {
    const std::vector<Playlist> playlists{Playlist("iPod").Master().Items({5, 7}),
                                          Playlist("Mix").Items({5})};
    return DbImageBuilder()
        .HeaderSize(244)
        .Tracks({Track(5).Title("a"), Track(7).Title("b")})
        .Playlists(playlists, 3)
        .Playlists(playlists, 2)
        .Build();
}

struct Combination {
    Writer writer;
    tldb::CommitStep step;
};

class CommitFailure : public ::testing::TestWithParam<Combination> {};

TEST_P(CommitFailure, LeavesTheOldFileAndNoTemporaryFile) {
    const dbtest::BuiltDb db = Image();
    dbtest::TempDb file(db.bytes);
    {
        const tldb::ScopedCommitFailure failure(GetParam().step);
        const tldb::DbStatus status = GetParam().writer.run(file.path());
        EXPECT_FALSE(status.ok);
        EXPECT_EQ(status.kind, tldb::DbErrorKind::Io);
    }
    EXPECT_EQ(file.ReadBack(), db.bytes);
    EXPECT_EQ(file.FolderEntries(), QStringList{"iTunesDB"});
    // Without the failure the same writer does change the file.
    ASSERT_TRUE(GetParam().writer.run(file.path()).ok);
    EXPECT_NE(file.ReadBack(), db.bytes);
    EXPECT_EQ(edittest::Problems(file.ReadBack()), QStringList());
}

std::vector<Combination> AllCombinations() {
    std::vector<Combination> all;
    for (const Writer& writer : Writers()) {
        for (tldb::CommitStep step :
             {tldb::CommitStep::Create, tldb::CommitStep::Write, tldb::CommitStep::Flush,
              tldb::CommitStep::Sync, tldb::CommitStep::Rename}) {
            all.push_back({writer, step});
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(WritersBySteps, CommitFailure, ::testing::ValuesIn(AllCombinations()),
                         [](const ::testing::TestParamInfo<Combination>& combination) {
                             std::string name =
                                 std::string(combination.param.writer.name) + "_" +
                                 tldb::CommitStepName(combination.param.step).toStdString();
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

class ChecksumRefused : public ::testing::TestWithParam<Writer> {};

TEST_P(ChecksumRefused, ByEveryWriterWithTheFileUntouched) {
    dbtest::BuiltDb db = Image();
    db.SetU16(0x30, 1);  // hash58
    dbtest::TempDb file(db.bytes);
    const edittest::FileStamp stamp = edittest::StampOf(file.path());

    const tldb::DbStatus status = GetParam().run(file.path());

    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.kind, tldb::DbErrorKind::InvalidArgument);
    EXPECT_TRUE(status.message.contains("checksum")) << status.message.toStdString();
    EXPECT_EQ(file.ReadBack(), db.bytes);
    EXPECT_EQ(edittest::StampOf(file.path()), stamp);
}

INSTANTIATE_TEST_SUITE_P(Writers, ChecksumRefused, ::testing::ValuesIn(Writers()),
                         [](const ::testing::TestParamInfo<Writer>& writer) {
                             std::string name = writer.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

TEST(HasChecksum, OnlyWhenTheHeaderHoldsANonZeroField) {
    struct Case {
        quint32 headerSize;
        quint16 field;
        bool expected;
    };
    for (const Case& c : {Case{244, 0, false}, Case{244, 1, true}, Case{244, 3, true},
                          Case{0x32, 2, true}, Case{0x31, 0, false}, Case{48, 0, false}}) {
        dbtest::BuiltDb db = DbImageBuilder().HeaderSize(c.headerSize).Tracks({Track(1)}).Build();
        // A short header: the field's bytes belong to the first section, which
        // must not be taken for a checksum.
        if (c.headerSize > 0x31) db.SetU16(0x30, c.field);
        EXPECT_EQ(tledit::HasChecksum(tldb::ByteView(db.bytes)), c.expected)
            << c.headerSize << " " << c.field;
    }
}

}  // namespace

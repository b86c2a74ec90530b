// DeletePlaylist: the first ordinary playlist with the title goes, in each
// playlist section; nothing else changes but the counts and sizes around it.
#include "edit/DeletePlaylist.h"

#include "tests/edit/EditTestSupport.h"
#include "tests/support/DbImageBuilder.h"

#include <gtest/gtest.h>

namespace {

using dbtest::DbImageBuilder;
using dbtest::Playlist;
using dbtest::Track;

using P = edittest::PlaylistShape;

// Describes each section's playlists before and after, in type 3 and type 2 sections, and gives
// the total number of playlists removed over both sections.
struct DeleteCase {
    const char* name;
    std::vector<P> before3, before2;
    QString title;
    std::vector<P> after3, after2;
    int removed;
};

class DeletePlaylistTest : public ::testing::TestWithParam<DeleteCase> {};

// Builds both the before and the after images with the same helper, so the expected sizes and
// counts come from the builder and are not computed by hand.
TEST_P(DeletePlaylistTest, RemovesExactlyTheExpectedPlaylists) {
    const DeleteCase& c = GetParam();
    const QByteArray before = edittest::PlaylistSectionsImage(c.before3, c.before2);
    dbtest::TempDb file(before);
    const edittest::FileStamp stamp = edittest::StampOf(file.path());
    // Starts at -1 so the test fails if the call never writes the count.
    int removed = -1;

    ASSERT_TRUE(tledit::DeletePlaylist(file.path(), c.title, &removed).ok);

    EXPECT_EQ(removed, c.removed);
    const QByteArray after = file.ReadBack();
    EXPECT_EQ(after, edittest::PlaylistSectionsImage(c.after3, c.after2));
    EXPECT_EQ(edittest::Problems(after), QStringList());
    // When nothing matches, the file stamp stays unchanged, which shows that the file was not
    // rewritten.
    if (c.removed == 0) {
        EXPECT_EQ(edittest::StampOf(file.path()), stamp);
    }
}

// A master with items, so its own bytes sit between the section start and the playlist that gets
// deleted.
const P kLib{"Library", true, {1, 2}};
// Six items make the deleted playlist larger than the others, so a wrong size correction shows up
// in the offsets.
const P kBig{"Mix", false, {1, 2, 1, 2, 1, 2}};

// In "never the master", section 3 loses the ordinary Mix while the master titled Mix stays, and
// section 2 has only that master, so one playlist is removed in total.
INSTANTIATE_TEST_SUITE_P(Cases, DeletePlaylistTest,
                         ::testing::Values(DeleteCase{"in both sections",
                                                      {kLib, kBig, {"Rock"}},
                                                      {kLib, kBig, {"Rock"}},
                                                      "Mix",
                                                      {kLib, {"Rock"}},
                                                      {kLib, {"Rock"}},
                                                      2},
                                           DeleteCase{"the last playlist",
                                                      {kLib, {"Rock"}, {"Mix"}},
                                                      {kLib, {"Rock"}, {"Mix"}},
                                                      "Mix",
                                                      {kLib, {"Rock"}},
                                                      {kLib, {"Rock"}},
                                                      2},
                                           DeleteCase{
                                               "first duplicate only",
                                               {kLib, {"Mix", false, {1}}, {"Mix", false, {2}}},
                                               {kLib, {"Mix", false, {1}}, {"Mix", false, {2}}},
                                               "Mix",
                                               {kLib, {"Mix", false, {2}}},
                                               {kLib, {"Mix", false, {2}}},
                                               2},
                                           DeleteCase{"never the master",
                                                      {{"Mix", true}, {"Mix", false, {2}}},
                                                      {{"Mix", true}},
                                                      "Mix",
                                                      {{"Mix", true}},
                                                      {{"Mix", true}},
                                                      1},
                                           DeleteCase{"only one section has it",
                                                      {kLib, {"Jazz"}},
                                                      {kLib, {"Mix"}},
                                                      "Mix",
                                                      {kLib, {"Jazz"}},
                                                      {kLib},
                                                      1},
                                           DeleteCase{"letter case counts",
                                                      {kLib, {"Mix"}},
                                                      {kLib, {"Mix"}},
                                                      "mix",
                                                      {kLib, {"Mix"}},
                                                      {kLib, {"Mix"}},
                                                      0},
                                           DeleteCase{"no match",
                                                      {kLib, {"Mix"}},
                                                      {kLib, {"Mix"}},
                                                      "Pop",
                                                      {kLib, {"Mix"}},
                                                      {kLib, {"Mix"}},
                                                      0}),
                         edittest::CaseName());

// Mix sits between the master and Rock, so Rock's bytes must move down by Mix's full length.
TEST(DeletePlaylist, ShrinksSizesAndCountByThePlaylistAndKeepsTheTail) {
    const dbtest::BuiltDb db =
        DbImageBuilder()
            .Tracks({Track(1)})
            .Playlists({Playlist("Library").Master().Items({1}), Playlist("Mix").Items({1, 1}),
                        Playlist("Rock").Items({1})},
                       2)
            .Build();
    const qint64 mix = db.playlistStarts[1];
    // The playlist's total length, read from offset 8 of its header, is the amount every enclosing
    // size must shrink by.
    const quint32 size = db.U32(mix + 8);
    const qint64 section = db.sectionStarts[1];
    dbtest::TempDb file(db.bytes);

    ASSERT_TRUE(tledit::DeletePlaylist(file.path(), "Mix").ok);

    const QByteArray after = file.ReadBack();
    EXPECT_EQ(after.size(), db.bytes.size() - size);
    EXPECT_EQ(edittest::U32(after, 8), db.U32(8) - size);
    EXPECT_EQ(edittest::U32(after, section + 8), db.U32(section + 8) - size);
    // The playlist count in the header 96 bytes into the section drops from 3 to 2.
    EXPECT_EQ(edittest::U32(after, section + 96 + 8), 2u);
    // Everything from Mix's old start onward is the former tail, moved down unchanged.
    EXPECT_EQ(after.mid(mix), db.bytes.mid(mix + size));
}

// The image holds a Mix but no track section, so nothing is removed and the bytes stay as they
// were.
TEST(DeletePlaylist, LeavesADatabaseWithoutTrackSectionUnchanged) {
    const QByteArray before = DbImageBuilder().Playlists({Playlist("Mix")}, 2).Build().bytes;
    dbtest::TempDb file(before);
    int removed = -1;
    ASSERT_TRUE(tledit::DeletePlaylist(file.path(), "Mix", &removed).ok);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(file.ReadBack(), before);
}

}  // namespace

// Which playlists add-to-playlist may touch, and many ids added at once: the
// same bytes as adding them one by one; ids no track has, titles no ordinary
// playlist has and the podcast playlist write nothing.
#include "edit/AddSongToPlaylist.h"
#include "edit/DeletePlaylist.h"

#include "db/CatalogueReaders.h"
#include "tests/edit/EditTestSupport.h"
#include "tests/support/DbImageBuilder.h"

#include <gtest/gtest.h>

namespace {

using dbtest::DbImageBuilder;
using dbtest::Playlist;
using dbtest::Track;

// Byte offset from a playlist's start where the tests set a 16-bit value of 1, marking that
// playlist as the podcast playlist.
constexpr qint64 kPodcastFlag = 42;

// Tracks with ids 1 to 40, so any id outside that range, such as 0 or 99, names no track.
std::vector<Track> Tracks() {
    std::vector<Track> tracks;
    for (quint32 id = 1; id <= 40; ++id)
        tracks.push_back(Track(id));
    return tracks;
}

// Two playlists titled "Mix" (the second holding some of the first's ids) and
// one after them, in a type 3 and a type 2 section.
dbtest::BuiltDb Image(const std::vector<quint32>& mix, const std::vector<quint32>& secondMix) {
    // Every track id, for the master playlist, which holds all tracks.
    std::vector<quint32> all;
    for (quint32 id = 1; id <= 40; ++id)
        all.push_back(id);
    const std::vector<Playlist> playlists{
        Playlist("iPod").Master().Items(all), Playlist("Mix").Items(mix),
        Playlist("Mix").Items(secondMix), Playlist("After").Items({3})};
    // The same four playlists go into both sections, so playlistStarts indexes 0 to 3 in section 3
    // and 4 to 7 in section 2; indexes 3 and 7 are "After".
    return DbImageBuilder()
        .Tracks(Tracks())
        .Playlists(playlists, 3)
        .Playlists(playlists, 2)
        .Build();
}

struct BatchCase {
    const char* name;
    std::vector<quint32> mix, secondMix, ids;
};

class AddManyIds : public ::testing::TestWithParam<BatchCase> {};

// The batch call must return the same per-id results as calling the single-id function in order,
// and must leave identical bytes. Duplicate ids in the batch, and ids the playlist already holds,
// are therefore treated exactly as repeated single adds would treat them.
TEST_P(AddManyIds, GivesTheBytesOfAddingThemOneByOne) {
    const BatchCase& c = GetParam();
    const QByteArray before = Image(c.mix, c.secondMix).bytes;
    tldb::DbEditBuffer oneByOne(before, QString());
    std::vector<int> expected;
    for (quint32 id : c.ids)
        expected.push_back(tledit::AddSongToPlaylistIn(oneByOne, "Mix", id));
    tldb::DbEditBuffer together(before, QString());
    EXPECT_EQ(tledit::AddSongsToPlaylistIn(together, "Mix", c.ids), expected);
    EXPECT_EQ(together.Bytes(), oneByOne.Bytes());
    EXPECT_EQ(edittest::Problems(together.Bytes()), QStringList());
}

// The id lists repeat 1 or 7 and include ids "Mix" already holds. They run against empty, unsorted
// and duplicate-bearing playlists, so both ordering and repetition are compared.
INSTANTIATE_TEST_SUITE_P(
    Table, AddManyIds,
    ::testing::Values(BatchCase{"sorted", {2, 9, 20}, {9}, {30, 1, 15, 9, 21, 1, 40, 3}},
                      BatchCase{
                          "unsorted", {20, 2, 33, 9, 4}, {4, 33}, {30, 1, 15, 9, 21, 1, 40, 3, 5}},
                      BatchCase{"empty", {}, {}, {7, 3, 7, 12}},
                      BatchCase{"repeated_ids_in_a_playlist", {5, 5, 2}, {}, {4, 1, 6}},
                      BatchCase{"every_id_held", {1, 2}, {1, 2}, {2, 1}}),
    [](const ::testing::TestParamInfo<BatchCase>& param) { return std::string(param.param.name); });

struct RefusalCase {
    const char* name;
    QString title;
    QStringList ids;
    bool playlistFound;
    std::vector<quint32> unknownIds;
};

class AddToPlaylistRefusal : public ::testing::TestWithParam<RefusalCase> {};

// The call still reports ok, and the refusal shows only in the PlaylistAddition fields. The file
// must match the original byte for byte in every case, so one unknown id also stops the known id 5
// from being added.
TEST_P(AddToPlaylistRefusal, WritesNothingAndSaysWhy) {
    const RefusalCase& c = GetParam();
    dbtest::BuiltDb db = Image({2}, {});
    db.SetU16(db.playlistStarts[3] + kPodcastFlag, 1);  // "After" in section 3
    db.SetU16(db.playlistStarts[7] + kPodcastFlag, 1);  // and in section 2
    dbtest::TempDb file(db.bytes);
    tledit::PlaylistAddition addition;
    ASSERT_TRUE(tledit::AddSongsToPlaylist(file.path(), c.title, c.ids, &addition).ok);
    EXPECT_EQ(addition.playlistFound, c.playlistFound);
    EXPECT_EQ(addition.unknownIds, c.unknownIds);
    EXPECT_EQ(file.ReadBack(), db.bytes);
}

// Neither the master "iPod" nor the podcast playlist "After" counts as a found playlist.
// 4294967295 is the largest quint32 and is refused only because no track has it.
INSTANTIATE_TEST_SUITE_P(
    Table, AddToPlaylistRefusal,
    ::testing::Values(RefusalCase{"id_no_track_has", "Mix", {"5", "99", "0"}, true, {99, 0}},
                      RefusalCase{"largest_id", "Mix", {"4294967295"}, true, {4294967295u}},
                      RefusalCase{"no_such_title", "Nope", {"5"}, false, {}},
                      RefusalCase{"master", "iPod", {"5"}, false, {}},
                      RefusalCase{"podcast_playlist", "After", {"5"}, false, {}}),
    [](const ::testing::TestParamInfo<RefusalCase>& param) {
        return std::string(param.param.name);
    });

// ReadPlaylistTitles lists the podcast playlist among all titles but leaves it, like the master,
// out of the ordinary ones. DeletePlaylist then matches nothing, reports zero removed and writes
// nothing.
TEST(PodcastPlaylist, IsNoOrdinaryPlaylistAndIsNeverDeleted) {
    dbtest::BuiltDb db = Image({2}, {});
    db.SetU16(db.playlistStarts[3] + kPodcastFlag, 1);
    db.SetU16(db.playlistStarts[7] + kPodcastFlag, 1);
    dbtest::TempDb file(db.bytes);
    const tldb::DbResult<tldb::PlaylistTitles> titles = tldb::ReadPlaylistTitles(file.path());
    ASSERT_TRUE(titles);
    EXPECT_TRUE(titles->all.contains("After"));
    EXPECT_EQ(titles->ordinary, (QStringList{"Mix", "Mix"}));
    int removed = -1;
    ASSERT_TRUE(tledit::DeletePlaylist(file.path(), "After", &removed).ok);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(file.ReadBack(), db.bytes);
}

}  // namespace

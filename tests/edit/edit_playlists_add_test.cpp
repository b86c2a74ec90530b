// AddSongToPlaylist: the renumbering pass, the new item's bytes, which
// playlists receive the id, and what is never touched.
#include "edit/AddSongToPlaylist.h"

#include "tests/edit/EditTestSupport.h"
#include "tests/support/DbImageBuilder.h"

#include <gtest/gtest.h>

namespace {

using dbtest::DbImageBuilder;
using dbtest::Playlist;
using dbtest::Track;
using edittest::Put32;
using edittest::U32;

// Describes one playlist item by its track id, its item ref and its position, handed to
// dbtest::ItemChunk in that order, so a test can set each field directly.
struct ItemSpec {
    quint32 trackId, itemRef, position;
};

// Adds the items as raw chunks, so the refs and positions in the image are exactly those of the
// specs, including repeated or unordered positions.
Playlist WithItems(const QString& title, const std::vector<ItemSpec>& items) {
    Playlist playlist(title);
    for (const ItemSpec& item : items)
        playlist.RawItem(dbtest::ItemChunk({item.trackId, item.itemRef, item.position}));
    return playlist;
}

// Numbers positions from 1 and gives each item a ref equal to its track id; {5, 10, 20} becomes
// {5,5,1}, {10,10,2}, {20,20,3}.
std::vector<ItemSpec> Plain(const std::vector<quint32>& ids) {
    std::vector<ItemSpec> items;
    quint32 position = 0;
    for (quint32 id : ids)
        items.push_back({id, id, ++position});
    return items;
}

// Eight tracks that every image holds, so any id a case adds or expects exists in the track
// section.
std::vector<Track> Tracks() {
    std::vector<Track> tracks;
    for (quint32 id : {3, 5, 7, 9, 10, 12, 20, 30})
        tracks.push_back(Track(id));
    return tracks;
}

// The tracks, and the playlists in a type 3 and a type 2 section.
QByteArray InBothSections(const std::vector<Playlist>& playlists) {
    // Writes the same playlists into a type 3 and a type 2 section, so each addition must happen
    // once per section.
    return DbImageBuilder()
        .Tracks(Tracks())
        .Playlists(playlists, 3)
        .Playlists(playlists, 2)
        .Build()
        .bytes;
}

// The master, the playlist under test and one after it.
QByteArray Image(const std::vector<ItemSpec>& mix) {
    // The master holds every track, and "After" follows Mix so that growing Mix also shifts a
    // playlist behind it.
    return InBothSections({Playlist("Library").Master().Items({3, 5, 7, 9, 10, 12, 20, 30}),
                           WithItems("Mix", mix), Playlist("After").Items({3})});
}

// One renumbering case: the ids in Mix before, the id passed as text, and the full item list
// expected afterwards.
struct RenumberCase {
    const char* name;
    std::vector<quint32> before;
    QString idText;
    std::vector<ItemSpec> after;  // empty: the file stays as it was
};

class AddSongRenumbers : public ::testing::TestWithParam<RenumberCase> {};

// Builds the expected file from c.after with the same builder, so every byte, including sizes and
// counts outside Mix, must match in both sections.
TEST_P(AddSongRenumbers, EveryPlaylistWithTheTitleInBothSections) {
    const RenumberCase& c = GetParam();
    const QByteArray before = Image(Plain(c.before));
    dbtest::TempDb file(before);
    const edittest::FileStamp stamp = edittest::StampOf(file.path());

    // The id goes in as text; the two "already there" cases show that "09" and "9" name the same
    // track.
    ASSERT_TRUE(tledit::AddSongToPlaylist(file.path(), "Mix", c.idText).ok);

    const QByteArray after = file.ReadBack();
    // When the id is already present, neither the bytes nor the file stamp may change, which shows
    // the file was not written at all.
    if (c.after.empty()) {
        EXPECT_EQ(after, before);
        EXPECT_EQ(edittest::StampOf(file.path()), stamp);
        return;
    }
    EXPECT_EQ(after, Image(c.after));
    // A new item is 120 bytes, a 76-byte item chunk and its position chunk, and it is added once
    // in each of the two sections: 2 × 120 = 240.
    EXPECT_EQ(after.size(), before.size() + 240);
    EXPECT_EQ(edittest::Problems(after), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddSongRenumbers,
    ::testing::Values(
        RenumberCase{"ordered insertion",
                     {5, 10, 20},
                     "7",
                     {{5, 5, 1}, {7, 9, 2}, {10, 12, 3}, {20, 22, 4}}},
        RenumberCase{
            "larger first", {30, 7, 12}, "20", {{20, 22, 1}, {7, 7, 2}, {12, 12, 3}, {30, 32, 4}}},
        RenumberCase{"only greater ids move",
                     {5, 3, 12},
                     "10",
                     {{5, 5, 1}, {3, 3, 2}, {10, 12, 3}, {12, 14, 4}}},
        RenumberCase{"largest goes last", {3, 5}, "9", {{3, 3, 1}, {5, 5, 2}, {9, 11, 3}}},
        RenumberCase{"empty playlist", {}, "9", {{9, 11, 1}}},
        RenumberCase{"already there", {5, 9, 12}, "9", {}},
        RenumberCase{"already there, leading zero", {5, 9}, "09", {}}),
    edittest::CaseName());

// Both items start at position 7, so the check shows positions are rewritten from 1 rather than
// shifted.
TEST(AddSongToPlaylist, RewritesEveryPositionAndCopiesTheLastItemsOtherBytes) {
    dbtest::BuiltDb db = DbImageBuilder()
                             .Tracks(Tracks())
                             .Playlists({WithItems("Mix", {{5, 5, 7}, {12, 12, 7}})}, 2)
                             .Build();
    // The second item is the last one, whose bytes serve as the template for the new item.
    const qint64 last = db.itemStarts[1];
    for (qint64 offset = 28; offset < 76; offset += 4)
        db.SetU32(last + offset, 0x1000 + quint32(offset));
    db.SetU32(last + 16, 0x00010000);       // bytes 18..19 of the flags
    db.SetU32(last + 76 + 16, 0xEEEEEEEE);  // position chunk header, not copied
    for (qint64 offset = 28; offset < 44; offset += 4)
        db.SetU32(last + 76 + offset, 0x2000 + quint32(offset));
    dbtest::TempDb file(db.bytes);

    ASSERT_TRUE(tledit::AddSongToPlaylist(file.path(), "Mix", "9").ok);

    const QByteArray after = file.ReadBack();
    EXPECT_EQ(U32(after, db.itemStarts[0] + 76 + 24), 1u);
    // The last slot now holds track 9 with ref 11, and 12 moves to the appended item.
    EXPECT_EQ(U32(after, last + 24), 9u);
    EXPECT_EQ(U32(after, last + 20), 11u);
    EXPECT_EQ(U32(after, last + 76 + 24), 2u);
    // The new item follows the last one directly, because that item is exactly 120 bytes long.
    const qint64 added = last + 120;
    QByteArray expected = after.mid(last, 120);  // the last item after renumbering, as the template
    Put32(expected, 20, 14);
    Put32(expected, 24, 12);
    // The template's bytes are kept except for the id, the ref, the group link at 32, the position
    // chunk's fields at 16 and 20, and the position.
    Put32(expected, 32, 0);  // never a member of a podcast group
    Put32(expected, 76 + 16, 0);
    Put32(expected, 76 + 20, 0);
    Put32(expected, 76 + 24, 3);
    EXPECT_EQ(after.mid(added, 120), expected);
    EXPECT_EQ(U32(after, added + 28), 0x1000u + 28) << "copied from the last item";
    EXPECT_EQ(U32(after, added + 76 + 40), 0x2000u + 40) << "copied from the last position chunk";
}

// With no item to copy from, the new item is the builder's plain item and position chunk and has
// zero in every other byte.
TEST(AddSongToPlaylist, NewItemInAnEmptyPlaylistIsZeroBeyondItsFields) {
    const dbtest::BuiltDb db =
        DbImageBuilder().Tracks(Tracks()).Playlists({Playlist("Mix")}, 2).Build();
    dbtest::TempDb file(db.bytes);
    ASSERT_TRUE(tledit::AddSongToPlaylist(file.path(), "Mix", "9").ok);
    const QByteArray after = file.ReadBack();
    QByteArray expected = dbtest::PositionChunk(1);
    expected.prepend(dbtest::ItemChunk({9, 11, 1}).left(76));
    EXPECT_EQ(after.right(120), expected);
    // The playlist's item count at offset 16 goes from 0 to 1.
    EXPECT_EQ(U32(after, db.playlistStarts[0] + 16), 1u);
}

// Titles decide, exactly; the master never receives; two sections both do.
struct TargetCase {
    // Names the case in the test output.
    const char* name;
    QString title;
    std::vector<int> receiving;  // indexes of the playlists below that get the item, per section
};

class AddSongTargets : public ::testing::TestWithParam<TargetCase> {};

// The master is also titled "Rock", so the cases show that a title match alone is not enough for
// the master.
TEST_P(AddSongTargets, ReceivingPlaylists) {
    const TargetCase& c = GetParam();
    // Builds the image in which the listed playlists each hold a second item {9, 11, 2}; with an
    // empty list, this is the image before the call.
    const auto image = [](const std::vector<int>& with) {
        const QStringList titles{"Rock", "Rock", "rock", "Jazz"};
        std::vector<Playlist> playlists{Playlist("Rock").Master().Items({3})};
        for (int i = 0; i < titles.size(); ++i) {
            const bool gets = std::find(with.begin(), with.end(), i) != with.end();
            playlists.push_back(
                WithItems(titles[i], gets ? std::vector<ItemSpec>{{3, 3, 1}, {9, 11, 2}}
                                          : std::vector<ItemSpec>{{3, 3, 1}}));
        }
        return InBothSections(playlists);
    };
    const QByteArray before = image({});
    dbtest::TempDb file(before);

    ASSERT_TRUE(tledit::AddSongToPlaylist(file.path(), c.title, "9").ok);

    const QByteArray after = file.ReadBack();
    EXPECT_EQ(after, image(c.receiving));
    // The file size at offset 8 grows by 120 per receiving playlist in each of two sections:
    // "Rock" reaches two playlists, so 2 × 120 × 2 = 480.
    EXPECT_EQ(U32(after, 8) - U32(before, 8), 2 * 120 * c.receiving.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, AddSongTargets,
                         ::testing::Values(TargetCase{"two of the same title", "Rock", {0, 1}},
                                           TargetCase{"letter case counts", "rock", {2}},
                                           TargetCase{"one match", "Jazz", {3}},
                                           TargetCase{"no match", "Pop", {}},
                                           TargetCase{"empty title", "", {}}),
                         edittest::CaseName());

// Three playlists titled Mix: the first is empty, the second already holds 9, and the third is
// empty.
TEST(AddSongToPlaylist, StopsAtTheFirstPlaylistThatHoldsTheId) {
    const auto image = [](bool firstGets) {
        return DbImageBuilder()
            .Tracks(Tracks())
            .Playlists({WithItems("Mix", firstGets ? std::vector<ItemSpec>{{9, 11, 1}}
                                                   : std::vector<ItemSpec>{}),
                        WithItems("Mix", {{9, 9, 1}}), WithItems("Mix", {})},
                       2)
            .Build()
            .bytes;
    };
    // Only the first Mix receives 9; reaching the second, which holds 9, ends the search, so the
    // third stays empty.
    dbtest::TempDb file(image(false));
    ASSERT_TRUE(tledit::AddSongToPlaylist(file.path(), "Mix", "9").ok);
    EXPECT_EQ(file.ReadBack(), image(true)) << "the third Mix is not reached";
}

// Group header and episode items keep their large position values and are neither renumbered nor
// used as insertion points.
TEST(AddSongToPlaylist, LeavesPodcastGroupsAlone) {
    // A group header (group 1000) with one episode (track 30, linked at offset 32),
    // then songs 5 and 12; an item of 164 bytes (an extra data chunk) among them.
    const QByteArray episode =
        dbtest::ItemChunk({.trackId = 30, .itemRef = 1001, .position = 1001, .groupLink = 1000});
    // Patches the total length at offset 8 and the count at 12 so the item spans the string chunk
    // appended to it.
    QByteArray longItem = dbtest::ItemChunk({5, 5, 1}) + dbtest::StringChunk(1, "note");
    Put32(longItem, 8, quint32(longItem.size()));
    Put32(longItem, 12, 2);
    // twelveSlot replaces the fourth item, and an optional fifth item is appended, so one builder
    // serves for both before and after.
    const auto image = [&](const QByteArray& twelveSlot, const QByteArray& appended) {
        Playlist podcasts("Podcasts");
        podcasts.RawItem(dbtest::GroupHeaderItem(1000, "Show"))
            .RawItem(episode)
            .RawItem(longItem)
            .RawItem(twelveSlot);
        if (!appended.isEmpty()) podcasts.RawItem(appended);
        return DbImageBuilder().Tracks(Tracks()).Playlists({podcasts}, 3).Build().bytes;
    };
    // Song 12 starts at position 9, so the expected image also shows its position renumbered.
    const QByteArray before = image(dbtest::ItemChunk({12, 12, 9}), {});
    dbtest::TempDb file(before);

    ASSERT_TRUE(tledit::AddSongToPlaylist(file.path(), "Podcasts", "10").ok);

    // 5 keeps position 1; 12 becomes 10 at position 2; 12 comes last at position 3.
    EXPECT_EQ(file.ReadBack(),
              image(dbtest::ItemChunk({10, 12, 2}), dbtest::ItemChunk({12, 14, 3})));
    EXPECT_EQ(edittest::Problems(file.ReadBack()), QStringList());

    // The episode's track is already there: nothing changes.
    const QByteArray now = file.ReadBack();
    // Track 30 appears only as the episode inside the group, and that is enough for it to count as
    // present.
    ASSERT_TRUE(tledit::AddSongToPlaylist(file.path(), "Podcasts", "30").ok);
    EXPECT_EQ(file.ReadBack(), now);
}

// received holds one count per id in order: "12" reaches Mix in both sections, "3" also reaches
// both, and the repeated "12" reaches none because it is already there.
TEST(AddSongsToPlaylist, OneInsertionPerIdInTheOrderGiven) {
    dbtest::TempDb file(Image(Plain({5, 20})));
    tledit::PlaylistAddition addition;
    ASSERT_TRUE(tledit::AddSongsToPlaylist(file.path(), "Mix", {"12", "3", "12"}, &addition).ok);
    EXPECT_EQ(addition.received, (std::vector<int>{2, 2, 0}));
    // 12 into 5, 20: 5, 12, 20. Then 3: 3, 5, 12, 20 (refs of moved items follow +2).
    EXPECT_EQ(file.ReadBack(), Image({{3, 5, 1}, {5, 7, 2}, {12, 14, 3}, {20, 22, 4}}));
}

// The valid "7" comes before "x7", yet the file stays byte-identical, so every id is checked
// before anything is written.
TEST(AddSongsToPlaylist, RefusesANonNumericIdBeforeWritingAnything) {
    const QByteArray before = Image(Plain({5}));
    dbtest::TempDb file(before);
    const tldb::DbStatus status = tledit::AddSongsToPlaylist(file.path(), "Mix", {"7", "x7"});
    EXPECT_EQ(status.kind, tldb::DbErrorKind::InvalidArgument);
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(file.ReadBack(), before);
}

}  // namespace

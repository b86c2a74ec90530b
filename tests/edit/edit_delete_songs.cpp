// Deleting songs: the items of the playlists and the track chunks, byte for byte.
#include "db/ChunkTree.h"
#include "db/DbCheck.h"
#include "db/DbEditBuffer.h"
#include "edit/DeleteSongs.h"
#include "tests/support/DbImageBuilder.h"

#include <gtest/gtest.h>

using namespace dbtest;
using tledit::SongDeletionView;

namespace {

// One fixed locale is passed to every deletion, so the results are the same on every machine.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const SongDeletionView kWholeDatabase{false, QString()};

// Runs DeleteSongsIn on an in-memory edit buffer and hands back its summary when asked. It then
// requires CheckDatabase to find no problem and returns the edited bytes.
QByteArray Deleted(const QByteArray& bytes, const std::vector<quint32>& ids,
                   const SongDeletionView& view, tledit::SongDeletionSummary* summary = nullptr) {
    tldb::DbEditBuffer buffer(bytes, QStringLiteral("unused"));
    const tledit::SongDeletionSummary done = tledit::DeleteSongsIn(buffer, ids, view, kEnglish);
    if (summary) *summary = done;
    EXPECT_TRUE(tldb::CheckDatabase(buffer.View()).empty());
    return buffer.Bytes();
}

std::vector<Track> Tracks(std::initializer_list<quint32> ids) {
    std::vector<Track> tracks;
    // Titles are "Song 1", "Song 2" and so on; "Song 2" is 6 UTF-16 characters, or 12 bytes, which
    // the size check of the last test counts.
    for (quint32 id : ids)
        tracks.push_back(Track(id).Title(QStringLiteral("Song %1").arg(id)));
    return tracks;
}

// An item whose TrackId is `trackId` but whose other bytes are those of an
// item built for `heldBefore` at `position` (a slot that took a kept id).
QByteArray SlotItem(quint32 heldBefore, quint32 position, quint32 trackId) {
    return ItemChunk({.trackId = trackId, .itemRef = heldBefore, .position = position});
}

// Only playlists titled exactly "Mix" lose ids 2 and 4, in each of the two playlist sections.
// "mix", Other and the master stay as they were.
TEST(DeleteSongs, PlaylistViewTakesTwoOfFiveFromEachPlaylistWithThatTitle) {
    auto playlists = [](bool after) {
        Playlist mix("Mix");
        if (after) {
            // After deletion the first three slots of Mix remain, each keeping the ItemRef and
            // Position it was built with. They hold the kept ids 1, 3, 5 in order, and the last
            // two slots are cut.
            mix.RawItem(SlotItem(1, 1, 1)).RawItem(SlotItem(2, 2, 3)).RawItem(SlotItem(3, 3, 5));
        } else {
            mix.Items({1, 2, 3, 4, 5});
        }
        return std::vector<Playlist>{Playlist("iPod").Master().Items({1, 2, 3, 4, 5}), mix,
                                     Playlist("mix").Items({2, 4}),
                                     Playlist("Other").Items({4, 2})};
    };
    const BuiltDb before = DbImageBuilder()
                               .Tracks(Tracks({1, 2, 3, 4, 5}))
                               .Playlists(playlists(false), 3)
                               .Playlists(playlists(false), 2)
                               .Build();
    const QByteArray expected = DbImageBuilder()
                                    .Tracks(Tracks({1, 2, 3, 4, 5}))
                                    .Playlists(playlists(true), 3)
                                    .Playlists(playlists(true), 2)
                                    .Build()
                                    .bytes;
    tledit::SongDeletionSummary summary;
    EXPECT_EQ(Deleted(before.bytes, {2, 4}, {true, "Mix"}, &summary), expected);
    // Two 120-byte items go from each of the two sections, so 2 × 240 bytes.
    EXPECT_EQ(before.bytes.size() - expected.size(), 2 * 240);
    // One changed Mix per section makes two changed playlists.
    EXPECT_EQ(summary.playlistsChanged, 2);
    EXPECT_EQ(summary.tracksRemoved, 0u);
}

// Even a master titled like the view's playlist keeps all its items; only the ordinary Mix loses
// id 2.
TEST(DeleteSongs, PlaylistViewNeverTakesFromTheMasterPlaylist) {
    const QByteArray db =
        DbImageBuilder()
            .Tracks(Tracks({1, 2}))
            .Playlists({Playlist("Mix").Master().Items({1, 2}), Playlist("Mix").Items({2})})
            .Build()
            .bytes;
    const QByteArray after = Deleted(db, {2}, {true, "Mix"});
    const QByteArray expected =
        DbImageBuilder()
            .Tracks(Tracks({1, 2}))
            .Playlists({Playlist("Mix").Master().Items({1, 2}), Playlist("Mix")})
            .Build()
            .bytes;
    EXPECT_EQ(after, expected);
}

TEST(DeleteSongs, WholeDatabaseKeepsSlotBytesAndCutsTracks) {
    // Tracks of 600 and 650 bytes go; items 1,2,3,4 minus 2 and 3 hold 1,4, the
    // second keeping the ItemRef and Position it had when it held 2.
    const QString title600(156, u'x');  // 248 + 40 + 312
    const QString title650(181, u'y');  // 248 + 40 + 362
    const std::vector<Track> all = {Track(1).Title("one"), Track(2).Title(title600),
                                    Track(3).Title(title650), Track(4).Title("four")};
    const BuiltDb before = DbImageBuilder()
                               .Tracks(all)
                               .Playlists({Playlist("iPod").Master().Items({1, 2, 3, 4}),
                                           Playlist("A").Items({4, 2}), Playlist("B").Items({3})})
                               .Build();
    // This reads the length field at offset 8 of each track chunk: 600 + 650 gives the 1250 bytes
    // that must go.
    EXPECT_EQ(before.U32(before.trackStarts[1] + 8) + before.U32(before.trackStarts[2] + 8), 1250u);
    // In the master, the slot that held 2 now holds 4 with its old ItemRef and Position, and the
    // last two slots are cut. A keeps its first slot, which already held 4, and B becomes empty.
    const BuiltDb expected =
        DbImageBuilder()
            .Tracks({all[0], all[3]})
            .Playlists(
                {Playlist("iPod").Master().RawItem(ItemChunk(1, 1)).RawItem(SlotItem(2, 2, 4)),
                 Playlist("A").Items({4}), Playlist("B")})
            .Build();
    tledit::SongDeletionSummary summary;
    // Ids may come in any order; 99 matches no track and is ignored.
    const QByteArray after = Deleted(before.bytes, {3, 2, 99}, kWholeDatabase, &summary);
    EXPECT_EQ(after, expected.bytes);
    // The four items are two from the master, id 2 from A and id 3 from B, at 120 bytes each.
    EXPECT_EQ(before.bytes.size() - after.size(), 1250 + 4 * 120);
    EXPECT_EQ(summary.tracksRemoved, 2u);
    EXPECT_EQ(summary.itemsRemoved, 4u);
}

// An episode item: its own id at 20 and its group's id at 32.
QByteArray Episode(quint32 trackId, quint32 ownId, quint32 groupId) {
    return ItemChunk(
        {.trackId = trackId, .itemRef = ownId, .position = ownId, .groupLink = groupId});
}

// In the grouped Podcasts list, the episode item of track 1 is removed itself, so episodes 2 and 3
// keep their own bytes and both group headers stay. The flat Podcasts list and the master lists
// follow the slot rule, their first two slots taking ids 2 and 3.
TEST(DeleteSongs, EpisodesLeaveTheirGroupWholeAndHeadersStay) {
    auto sections = [](bool after) {
        Playlist grouped("Podcasts");
        grouped.RawItem(GroupHeaderItem(100, "Show A"));
        if (!after) grouped.RawItem(Episode(1, 101, 100));
        grouped.RawItem(Episode(2, 102, 100))
            .RawItem(GroupHeaderItem(200, "Show B"))
            .RawItem(Episode(3, 201, 200));
        Playlist flat("Podcasts");
        if (after) {
            flat.RawItem(SlotItem(1, 1, 2)).RawItem(SlotItem(2, 2, 3));
        } else {
            flat.Items({1, 2, 3});
        }
        Playlist master = Playlist("iPod").Master();
        if (after) {
            master.RawItem(SlotItem(1, 1, 2)).RawItem(SlotItem(2, 2, 3));
        } else {
            master.Items({1, 2, 3});
        }
        DbImageBuilder builder;
        builder.Tracks(after ? Tracks({2, 3}) : Tracks({1, 2, 3}))
            .Playlists({master, grouped}, 3)
            .Playlists({master, flat}, 2);
        return builder.Build().bytes;
    };
    EXPECT_EQ(Deleted(sections(false), {1}, kWholeDatabase), sections(true));
}

TEST(DeleteSongs, IndexFollowsTheShorterTrackList) {
    auto db = [](std::initializer_list<quint32> tracks, const std::vector<quint32>& entries,
                 Playlist master) {
        std::vector<Track> list;
        for (quint32 id : tracks)
            list.push_back(Track(id).Title(QString(QChar(u'a' + (5 - id)))));  // 1 "e" ... 4 "b"
        return DbImageBuilder()
            .Tracks(list)
            .Playlists({master.Chunk(IndexChunk(3, entries))})
            .Build()
            .bytes;
    };
    // Titles e, d, c, b: the title index lists them backwards.
    const QByteArray before =
        db({1, 2, 3, 4}, {3, 2, 1, 0}, Playlist("iPod").Master().Items({1, 2, 3, 4}));
    // Master slots 2 and 3 keep their old ItemRef and Position but take ids 3 and 4, and the
    // fourth slot is cut.
    const Playlist master = Playlist("iPod")
                                .Master()
                                .RawItem(ItemChunk(1, 1))
                                .RawItem(SlotItem(2, 2, 3))
                                .RawItem(SlotItem(3, 3, 4));
    // The index entries are track positions in title order. Before, b, c, d, e sit at positions 3,
    // 2, 1, 0. With track 2 (d) gone, tracks 1, 3, 4 sit at 0, 1, 2, so b, c, e give 2, 1, 0.
    EXPECT_EQ(Deleted(before, {2}, kWholeDatabase), db({1, 3, 4}, {2, 1, 0}, master));
}

TEST(DeleteSongs, NothingMatchedWritesNothingAndBadIdsAreRefused) {
    const QByteArray db = DbImageBuilder()
                              .Tracks(Tracks({1, 2}))
                              .Playlists({Playlist("iPod").Master().Items({1, 2})})
                              .Build()
                              .bytes;
    TempDb file(db);
    tledit::SongDeletionSummary summary;
    // An unknown id, an empty list and a playlist view naming no playlist all succeed without a
    // change.
    EXPECT_TRUE(tledit::DeleteSelectedSongs(file.path(), {"7"}, kWholeDatabase, &summary));
    EXPECT_TRUE(tledit::DeleteSelectedSongs(file.path(), {}, kWholeDatabase));
    EXPECT_TRUE(tledit::DeleteSelectedSongs(file.path(), {"1"}, {true, "No such playlist"}));
    // A trailing letter, a sign, an empty string and 4294967296, one past the largest quint32, are
    // each refused with InvalidArgument, even beside the valid "1".
    for (const QString& bad : {QStringLiteral("1x"), QStringLiteral("-1"), QStringLiteral(""),
                               QStringLiteral("4294967296")}) {
        const tldb::DbStatus status =
            tledit::DeleteSelectedSongs(file.path(), {"1", bad}, kWholeDatabase);
        EXPECT_FALSE(status.ok) << bad.toStdString();
        EXPECT_EQ(status.kind, tldb::DbErrorKind::InvalidArgument);
    }
    // None of these calls changed the file or left any other file in its folder.
    EXPECT_EQ(file.ReadBack(), db);
    EXPECT_EQ(file.FolderEntries(), QStringList{"iTunesDB"});
}

// A failure at any commit step: edit_writers_atomic_test.
TEST(DeleteSongs, TheWholeDatabaseViewRewritesTheFileWithoutTheTrackAndItsItem) {
    const QByteArray db = DbImageBuilder()
                              .Tracks(Tracks({1, 2, 3}))
                              .Playlists({Playlist("iPod").Master().Items({1, 2, 3})})
                              .Build()
                              .bytes;
    TempDb file(db);
    ASSERT_TRUE(tledit::DeleteSelectedSongs(file.path(), {"2"}, kWholeDatabase));
    // One 120-byte item goes, and so does the track chunk of "Song 2": 248 + 40 + 12 bytes.
    EXPECT_EQ(file.ReadBack().size(), db.size() - 120 - (248 + 40 + 12));
    EXPECT_EQ(file.FolderEntries(), QStringList{"iTunesDB"});
}

}  // namespace

// Adding tracks: the new track chunk, its place, the items of the receiving
// playlists, the id, and one commit per batch.
#include "db/ChunkTree.h"
#include "db/ChunkWriter.h"
#include "db/DbCheck.h"
#include "db/DbEditBuffer.h"
#include "edit/AddTracks.h"
#include "edit/NewTrackChunk.h"
#include "edit/NextTrackId.h"
#include "edit/PlaylistItems.h"
#include "tests/support/DbImageBuilder.h"
#include "tests/support/NewSongs.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <map>

using namespace dbtest;
using tledit::NewTrackFacts;
using tlmedia::MediaKind;

namespace {

// A fixed locale handed to every AddTracksIn call in this file, so the results do not depend on
// the machine's default locale.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// Reads the little-endian 32-bit value that starts `pos` bytes into `bytes`; the caller must keep
// pos + 4 within the array.
quint32 U32(const QByteArray& bytes, qint64 pos) {
    return qFromLittleEndian<quint32>(bytes.constData() + pos);
}

// The small WAV example, with title "a" and no optional texts, so its chunk holds exactly three
// string chunks.
NewTrackFacts Wav() {
    return NewSong::Wav("a")
        .Location(":iPod_Control:Music:F05:ABCD.wav")
        .FileSize(1234)
        .Duration(2500)
        .Audio(705, 44100);
}

// An MP3 with every optional text filled in, so the chunk carries the full set of string chunks
// and every numeric field the header test checks.
NewTrackFacts Mp3(const QString& title) {
    return NewSong(title)
        .Artist("Artist")
        .Composer("Composer")
        .Album("Album")
        .Genre("Rock")
        .Comment("Comment")
        .Location(":iPod_Control:Music:F01:WXYZ.mp3")
        .FileSize(4'000'000)
        .Duration(180'000)
        .TrackNumber(7)
        .Year(1999)
        .Audio(192, 48000, true);
}

// Each string chunk is 40 bytes plus 2 per UTF-16 unit: "a" gives 42, "WAV audio file" (14 units)
// gives 68, and the 32-unit location gives 104. Added to the 328-byte header, that makes 542.
TEST(AddTracks, TheWavExampleGivesA542ByteChunk) {
    // The arguments are the facts, the track id and two clock readings; the header test shows the
    // id landing at offset 16, the first reading at 32 and the second at 104.
    const QByteArray chunk = tledit::BuildNewTrackChunk(Wav(), 11, 3'000'000'000u, 3'000'000'001u);
    ASSERT_EQ(chunk.size(), 542);  // 328 + 42 + 68 + 104
    EXPECT_EQ(U32(chunk, 8), 542u);
    EXPECT_EQ(U32(chunk, 12), 3u);
    EXPECT_EQ(chunk.mid(328),
              tldb::BuildStringDataChunk(1, "a") + tldb::BuildStringDataChunk(6, "WAV audio file") +
                  tldb::BuildStringDataChunk(2, ":iPod_Control:Music:F05:ABCD.wav"));
}

// Every byte of the header, by kind: the named fields, zero elsewhere.
TEST(AddTracks, HeaderFieldsByKind) {
    // Holds only the header bytes that change with the kind; everything else in the expected
    // header is the same for all four cases.
    struct Case {
        MediaKind kind;
        QByteArray codeBytes;  // offset 24, as in the file
        quint8 at28, at29;
        quint16 at126;
        quint32 at136;
        quint16 at144, at146;
        quint8 at177;
        quint32 mediaKind;
    };
    // The WAV row differs from the other three at offset 126 (0 rather than 0xFFFF), and offset
    // 136 carries 48000 only for MP3 and WAV.
    const std::vector<Case> cases = {
        {MediaKind::Mp3, QByteArray("\x20\x33\x50\x4D", 4), 1, 1, 0xFFFF, 48000, 12, 0, 0, 1},
        {MediaKind::Aac, QByteArray("\x20\x41\x34\x4D", 4), 0, 0, 0xFFFF, 0, 51, 1, 0, 2},
        {MediaKind::Mpeg4Video, QByteArray("\x20\x34\x50\x4D", 4), 0, 0, 0xFFFF, 0, 51, 1, 1, 2},
        {MediaKind::Wav, QByteArray("\x20\x56\x41\x57", 4), 0, 0, 0, 48000, 1, 0, 0, 4},
    };
    // Each case starts from the same MP3 facts and swaps only the kind, so any header difference
    // between cases comes from the kind alone.
    for (const Case& c : cases) {
        NewTrackFacts facts = Mp3("t");
        facts.kind = c.kind;
        // Keeps only the 328-byte header; the string chunks are checked in other tests.
        const QByteArray h = tledit::BuildNewTrackChunk(facts, 77, 1000, 1001).left(328);
        // Maps each offset to its expected little-endian bytes. The per-case rows are copied from
        // host memory, so they match the file only on a little-endian machine.
        std::map<qint64, QByteArray> named = {
            {0, "mhit"},
            {4, QByteArray("\x48\x01\x00\x00", 4)},
            {16, QByteArray("\x4D\x00\x00\x00", 4)},
            {20, QByteArray("\x01\x00\x00\x00", 4)},
            {24, c.codeBytes},
            {28, QByteArray(1, char(c.at28))},
            {29, QByteArray(1, char(c.at29))},
            {32, QByteArray("\xE8\x03\x00\x00", 4)},
            {36, QByteArray("\x00\x09\x3D\x00", 4)},  // 4,000,000
            {40, QByteArray("\x20\xBF\x02\x00", 4)},  // 180,000
            {44, QByteArray("\x07\x00\x00\x00", 4)},
            {52, QByteArray("\xCF\x07\x00\x00", 4)},  // 1999
            {56, QByteArray("\xC0\x00\x00\x00", 4)},  // 192
            {60, QByteArray("\x00\x00\x80\xBB", 4)},  // 48000 << 16
            {104, QByteArray("\xE9\x03\x00\x00", 4)},
            {112, QByteArray("\x0C\x2E\x59\x39\x95\x2A\x70\x3F", 8)},
            {126, QByteArray(reinterpret_cast<const char*>(&c.at126), 2)},
            {136, QByteArray(reinterpret_cast<const char*>(&c.at136), 4)},
            {144, QByteArray(reinterpret_cast<const char*>(&c.at144), 2)},
            {146, QByteArray(reinterpret_cast<const char*>(&c.at146), 2)},
            {164, QByteArray("\x02", 1)},
            {168, QByteArray("\x0C\x2E\x59\x39\x95\x2A\x70\x3F", 8)},
            {177, QByteArray(1, char(c.at177))},
            {178, QByteArray("\x01", 1)},
            {184, QByteArray("\x10\x02\x00\x00", 4)},
            {208, QByteArray(reinterpret_cast<const char*>(&c.mediaKind), 4)},
        };
        // Starts from all zeros and overlays the named fields, so a nonzero byte anywhere else
        // makes the comparison fail.
        QByteArray expected(328, '\0');
        for (const auto& [offset, bytes] : named)
            expected.replace(offset, bytes.size(), bytes);
        // Those eight bytes depend on the texts, so they are taken from the result and ignored
        // here.
        expected.replace(8, 8, h.mid(8, 8));  // TotalSize and DataCount: checked below
        // Comparing hex strings with spaces shows which byte differs; the streamed kind tells
        // which case failed.
        EXPECT_EQ(h.toHex(' '), expected.toHex(' ')) << int(c.kind);
    }
}

TEST(AddTracks, TextsInTheirOrderAndOptionalOnesOnlyWhenNotEmpty) {
    // Walks the string chunks that follow the 328-byte header, stepping by each chunk's total size
    // (offset 8) and recording its type (offset 12).
    auto typesOf = [](const QByteArray& chunk) {
        std::vector<quint32> types;
        for (qint64 pos = 328; pos < chunk.size(); pos += U32(chunk, pos + 8))
            types.push_back(U32(chunk, pos + 12));
        return types;
    };
    const QByteArray full = tledit::BuildNewTrackChunk(Mp3("t"), 1, 0, 0);
    // Title comes first and location (2) last. In the WAV example, type 6 held the kind's
    // description text.
    EXPECT_EQ(typesOf(full), (std::vector<quint32>{1, 4, 12, 3, 5, 6, 8, 2}));
    // The data count at offset 12 equals the number of string chunks, eight here.
    EXPECT_EQ(U32(full, 12), 8u);
    NewTrackFacts bare = Mp3("");
    bare.artist = bare.composer = bare.album = bare.genre = bare.comment = QString();
    const QByteArray minimal = tledit::BuildNewTrackChunk(bare, 1, 0, 0);
    // With the optional texts emptied, only the title, the type-6 text and the location remain.
    EXPECT_EQ(typesOf(minimal), (std::vector<quint32>{1, 6, 2}));
    // Offset 28 of a string chunk holds the text's byte length, which is 0 for this title.
    EXPECT_EQ(U32(minimal, 328 + 28), 0u);  // the empty title is written all the same
    // A text longer than 2047 UTF-16 units is cut there, never inside a pair.
    NewTrackFacts longComment = bare;
    // The 2046 'c' units are followed by a surrogate pair at units 2047 and 2048; a cut at 2047
    // would split the pair, so it falls at 2046 and the pair and "tail" are dropped, leaving 4092
    // bytes.
    longComment.comment = QString(2046, u'c') + QString::fromUtf8("😀") + "tail";
    const QByteArray cut = tledit::BuildNewTrackChunk(longComment, 1, 0, 0);
    // Finds the comment chunk (type 8) by walking the string chunks from the end of the header.
    qint64 commentAt = 328;
    while (U32(cut, commentAt + 12) != 8)
        commentAt += U32(cut, commentAt + 8);
    EXPECT_EQ(U32(cut, commentAt + 28), 2u * 2046);
}

// Builds one track for each id, titled "Song <id>", in the given order.
std::vector<Track> Tracks(const std::vector<quint32>& ids) {
    std::vector<Track> tracks;
    for (quint32 id : ids)
        tracks.push_back(Track(id).Title(QStringLiteral("Song %1").arg(id)));
    return tracks;
}

TEST(AddTracks, NextTrackIdSkipsTracksItemsAndPodcastIds) {
    auto next = [](const BuiltDb& db) { return tledit::NextTrackId(tldb::ByteView(db.bytes)); };
    // With tracks 9 and 10, the next id is one past the largest: 11.
    EXPECT_EQ(next(DbImageBuilder()
                       .Tracks(Tracks({9, 10}))
                       .Playlists({Playlist("iPod").Master().Items({10, 9})})
                       .Build()),
              11u);
    // With no tracks at all, numbering starts at 1.
    EXPECT_EQ(next(DbImageBuilder().Tracks({}).Playlists({Playlist("iPod").Master()}).Build()), 1u);
    // A dangling item must not adopt the new track.
    EXPECT_EQ(next(DbImageBuilder()
                       .Tracks(Tracks({9}))
                       .Playlists({Playlist("Mix").Items({9, 40})})
                       .Build()),
              41u);
    // Podcast groups and episodes number on from the tracks.
    const QByteArray episode =
        ItemChunk({.trackId = 9, .itemRef = 61, .position = 61, .groupLink = 60});
    // The group header takes 60 and the episode item 61, so both count as ids in use and the next
    // free one is 62. The second Playlists argument selects the section type, 3 here.
    EXPECT_EQ(
        next(
            DbImageBuilder()
                .Tracks(Tracks({9}))
                .Playlists(
                    {Playlist("Podcasts").RawItem(GroupHeaderItem(60, "Show")).RawItem(episode)}, 3)
                .Build()),
        62u);
    // A group header with no episodes still reserves its id: 70 gives 71.
    EXPECT_EQ(next(DbImageBuilder()
                       .Tracks(Tracks({9}))
                       .Playlists({Playlist("P").RawItem(GroupHeaderItem(70, "S"))}, 3)
                       .Build()),
              71u);
}

// A clock that counts on by one second per reading.
tledit::MacClock CountingClock(quint32 start) {
    // The post-increment makes the first reading `start`. Each new track chunk takes two readings,
    // so a clock started at 500 gives 500 and 501.
    return [now = start]() mutable { return now++; };
}

// Adds a batch on a fresh in-memory buffer, optionally returns the new ids, and requires the
// result to pass the database check. The path is never written.
QByteArray Added(const QByteArray& bytes, const std::vector<NewTrackFacts>& batch,
                 const QString& target, quint32 clockStart, std::vector<quint32>* ids = nullptr) {
    tldb::DbEditBuffer buffer(bytes, QStringLiteral("unused"));
    const std::vector<quint32> newIds =
        tledit::AddTracksIn(buffer, batch, target, CountingClock(clockStart), kEnglish);
    if (ids) *ids = newIds;
    EXPECT_TRUE(tldb::CheckDatabase(buffer.View()).empty());
    return buffer.Bytes();
}

TEST(AddTracks, ReceivingPlaylistsRenumberAndAppend) {
    // Positions written 0-based (as libgpod does) become 1, 2, 3; the new item is 4.
    auto sectionPlaylists = [] {
        // Built once for each of two sections. Only the master and the first exact "Mix" receive
        // the new item; the lower-case "mix" and the second "Mix", which carries data chunks of
        // types 50 and 51, are left as they were.
        return std::vector<Playlist>{
            Playlist("Library").Master().Items({3, 5, 8}, 0),  // the master, whatever its title
            Playlist("Mix").Items({3, 5, 8}, 0),               // the target
            Playlist("mix").Items({5}),                        // letter case differs
            Playlist("Mix")
                .Chunk(DataChunk(50, QByteArray(8, '\0')))
                .Chunk(DataChunk(51, QByteArray(8, '\0')))
                .Items({5}),
            Playlist("Empty"),
        };
    };
    // The same playlists go into a type-3 section and a type-2 section, and both must receive the
    // item.
    const BuiltDb before = DbImageBuilder()
                               .Tracks(Tracks({3, 5, 8}))
                               .Playlists(sectionPlaylists(), 3)
                               .Playlists(sectionPlaylists(), 2)
                               .Build();
    const NewTrackFacts facts = Wav();
    tldb::DbEditBuffer buffer(before.bytes, QStringLiteral("unused"));
    // The new id is 9, one past the largest existing track id, 8.
    const std::vector<quint32> ids =
        tledit::AddTracksIn(buffer, {facts}, "Mix", CountingClock(500), kEnglish);
    ASSERT_EQ(ids, std::vector<quint32>{9});
    // The expected chunk uses the same facts, id 9, and the clock's first two readings, 500 and
    // 501.
    const QByteArray newTrack = tledit::BuildNewTrackChunk(facts, 9, 500, 501);
    const QByteArray after = buffer.Bytes();
    // The track list gained the chunk at its end.
    const tldb::ByteView view(after);
    const std::vector<tldb::SectionRef> sections = tldb::ListSections(view);
    // sections[0] is the track list, and the new chunk is its last member.
    const std::vector<tldb::TrackRef> newTracks = tldb::ListTracks(view, sections[0]);
    ASSERT_EQ(newTracks.size(), 4u);
    EXPECT_EQ(after.mid(newTracks[3].start, newTracks[3].totalSize), newTrack);
    // Items by playlist: ids, ItemRefs and positions.
    for (int s : {1, 2}) {
        // Collects (track id, ItemRef, position) for each item of each playlist in the section.
        std::vector<std::vector<std::tuple<quint32, quint32, quint32>>> seen;
        for (const tldb::PlaylistRef& playlist :
             tldb::ListPlaylists(view, sections[std::size_t(s)])) {
            std::vector<std::tuple<quint32, quint32, quint32>> items;
            for (const tldb::ItemChunkRef& item : tldb::ListItems(view, playlist)) {
                // The position is read 76 + 24 bytes into the item.
                items.emplace_back(item.trackId, item.itemRef, U32(after, item.start + 76 + 24));
            }
            seen.push_back(items);
        }
        using T = std::tuple<quint32, quint32, quint32>;
        // ItemRef equals the track id throughout, and the 0-based positions now read 1, 2, 3.
        const std::vector<std::vector<T>> want = {
            {T{3, 3, 1}, T{5, 5, 2}, T{8, 8, 3}, T{9, 9, 4}},
            {T{3, 3, 1}, T{5, 5, 2}, T{8, 8, 3}, T{9, 9, 4}},
            {T{5, 5, 1}},
            {T{5, 5, 1}},
            {},
        };
        EXPECT_EQ(seen, want) << "section " << s;
    }
    // Four 120-byte items were added, one each for the master and "Mix" in both sections, plus the
    // track chunk.
    EXPECT_EQ(after.size(), before.bytes.size() + newTrack.size() + 4 * 120);
}

TEST(AddTracks, AnEmptyPlaylistGetsItsFirstItemAtPositionOne) {
    const QByteArray db = DbImageBuilder()
                              .Tracks({})
                              .Playlists({Playlist("iPod").Master(), Playlist("New")})
                              .Build()
                              .bytes;
    std::vector<quint32> ids;
    // Clock start 1 gives the chunk readings 1 and 2; the id is 1 because there are no tracks.
    const QByteArray after = Added(db, {Wav()}, "New", 1, &ids);
    EXPECT_EQ(ids, std::vector<quint32>{1});
    // A database that already has the items, so it differs from the result only by the track chunk
    // and the sizes and count that enclose it.
    const QByteArray expected =
        DbImageBuilder()
            .Tracks({})
            .Playlists({Playlist("iPod").Master().Items({1}), Playlist("New").Items({1})})
            .Build()
            .bytes;
    // Same layout apart from the new track chunk at the start of the track list.
    const tldb::SectionRef trackSection = tldb::ListSections(tldb::ByteView(expected))[0];
    // The track list's header; its member count and first-member offset are used to place the
    // chunk by hand.
    const tldb::ListRef list = tldb::ReadSectionList(tldb::ByteView(expected), trackSection);
    const QByteArray track = tledit::BuildNewTrackChunk(Wav(), 1, 1, 2);
    QByteArray want = expected;
    // The list is empty, so the chunk goes where its first member would be. This lies after both
    // the section header and the list header, so their offsets stay valid.
    want.insert(list.FirstMember(), track);
    // Grows the file's total size at offset 8 by the chunk size.
    qToLittleEndian<quint32>(U32(want, 8) + quint32(track.size()), want.data() + 8);
    // Grows the enclosing section's total size the same way.
    qToLittleEndian<quint32>(U32(want, trackSection.start + 8) + quint32(track.size()),
                             want.data() + trackSection.start + 8);
    // The list's member count goes from 0 to 1.
    qToLittleEndian<quint32>(1, want.data() + list.start + 8);
    EXPECT_EQ(after, want);
}

TEST(AddTracks, ABatchEqualsSingleAddsInSequence) {
    const QByteArray db =
        DbImageBuilder()
            .Tracks(Tracks({4, 2}))
            .Playlists({Playlist("iPod").Master().Chunk(IndexChunk(3, {})).Items({4, 2}),
                        Playlist("Mix").Items({2})},
                       3)
            .Playlists({Playlist("iPod").Master().Items({4, 2}), Playlist("Mix").Items({2})}, 2)
            .Build()
            .bytes;
    NewTrackFacts second = Wav();
    second.title = "b";
    // The titles are out of order (c, b, a), so the rebuilt title index has to sort them.
    const std::vector<NewTrackFacts> batch = {Mp3("c"), second, Mp3("a")};
    std::vector<quint32> ids;
    const QByteArray together = Added(db, batch, "Mix", 100, &ids);
    // Ids run on consecutively from one past the largest, 4.
    EXPECT_EQ(ids, (std::vector<quint32>{5, 6, 7}));
    QByteArray oneByOne = db;
    for (std::size_t i = 0; i < batch.size(); ++i)
        oneByOne = Added(oneByOne, {batch[i]}, "Mix", quint32(100 + 2 * i));
    EXPECT_EQ(together, oneByOne);

    // Nothing carries over: the WAV after an MP3 has no year, track or texts of its own.
    const tldb::ByteView view(together);
    // The track list now reads 4, 2, 5, 6, 7, so index 3 is the WAV, id 6.
    const std::vector<tldb::TrackRef> tracks = tldb::ListTracks(view, tldb::ListSections(view)[0]);
    ASSERT_EQ(tracks.size(), 5u);
    EXPECT_EQ(tracks[3].trackId, 6u);
    // Offset 52 (year) and offset 44 (track number) are zero because the WAV facts set neither.
    EXPECT_EQ(U32(together, tracks[3].start + 52), 0u);
    EXPECT_EQ(U32(together, tracks[3].start + 44), 0u);
    // Three string chunks: title, the type-6 text and location.
    EXPECT_EQ(tracks[3].dataCount, 3u);
    // The second track in the batch gets readings 102 and 103.
    EXPECT_EQ(U32(together, tracks[3].start + 32), 102u);  // its own clock readings
    EXPECT_EQ(U32(together, tracks[3].start + 104), 103u);
    // The title index of the first section lists a, b, c, "Song 2", "Song 4".
    const tldb::PlaylistRef master = tldb::ListPlaylists(view, tldb::ListSections(view)[1])[0];
    const tldb::DataChunkRef index = tldb::ListDataChunks(view, master)[1];
    // The five entries at offset 72 are track-list positions in title order: 4 ("a"), 3 ("b"), 2
    // ("c"), 1 ("Song 2"), 0 ("Song 4").
    EXPECT_EQ(together.mid(index.start + 72, 20),
              QByteArray::fromHex("0400000003000000020000000100000000000000"));
}

// Another program gave a track the largest id: new tracks take the lowest free
// ids from 1 up, skipping every id in use (tracks, podcast groups), and land
// in the track list and the playlists by id, as single adds would put them.
TEST(AddTracks, WhenTheLargestIdIsTakenTheLowestFreeOnesServe) {
    const quint32 top = 0xFFFFFFFFu;
    // The episode's ItemRef 5 and the group header's id 3 join track ids 2, 4 and top as ids in
    // use.
    const QByteArray episode =
        ItemChunk({.trackId = 2, .itemRef = 5, .position = 5, .groupLink = 3});
    const QByteArray db =
        DbImageBuilder()
            .Tracks(Tracks({2, 4, top}))
            .Playlists({Playlist("iPod").Master().Items({2, 4, top}), Playlist("Mix").Items({top}),
                        Playlist("Podcasts").RawItem(GroupHeaderItem(3, "Show")).RawItem(episode)},
                       3)
            .Playlists({Playlist("iPod").Master().Items({2, 4, top}), Playlist("Mix").Items({top})},
                       2)
            .Build()
            .bytes;
    // Because top is in use, the search starts at 1, which is free.
    EXPECT_EQ(tledit::NextTrackId(tldb::ByteView(db)), 1u);
    const std::vector<NewTrackFacts> batch = {Mp3("c"), Wav(), Mp3("a")};
    std::vector<quint32> ids;
    const QByteArray together = Added(db, batch, "Mix", 100, &ids);
    // After 1, the ids 2, 3, 4 and 5 are taken, so the next two are 6 and 7.
    EXPECT_EQ(ids, (std::vector<quint32>{1, 6, 7}));
    QByteArray oneByOne = db;
    for (std::size_t i = 0; i < batch.size(); ++i)
        oneByOne = Added(oneByOne, {batch[i]}, "Mix", quint32(100 + 2 * i));
    EXPECT_EQ(together, oneByOne);

    const tldb::ByteView view(together);
    const std::vector<tldb::SectionRef> sections = tldb::ListSections(view);
    std::vector<quint32> trackIds;
    for (const tldb::TrackRef& track : tldb::ListTracks(view, sections[0]))
        trackIds.push_back(track.trackId);
    // The track list is ordered by id, with top still last.
    EXPECT_EQ(trackIds, (std::vector<quint32>{1, 2, 4, 6, 7, top}));
    for (std::size_t s : {1u, 2u}) {
        std::vector<std::vector<quint32>> items;
        for (const tldb::PlaylistRef& playlist : tldb::ListPlaylists(view, sections[s])) {
            items.emplace_back();
            for (const tldb::ItemChunkRef& item : tldb::ListItems(view, playlist))
                items.back().push_back(item.trackId);
        }
        EXPECT_EQ(items[0], (std::vector<quint32>{1, 2, 4, 6, 7, top})) << "section " << s;
        // "Mix" holds only top before the add; the new items are placed by id ahead of it.
        EXPECT_EQ(items[1], (std::vector<quint32>{1, 6, 7, top})) << "section " << s;
    }
}

TEST(AddTracks, NewChunksGoBeforeTheFirstChunkThatIsNoTrack) {
    BuiltDb built = DbImageBuilder()
                        .Tracks(Tracks({1, 2}))
                        .Playlists({Playlist("iPod").Master().Items({1, 2})})
                        .Build();
    // Overwriting the second track's tag makes it no longer a track, so the list's run of tracks
    // ends before it.
    built.bytes.replace(built.trackStarts[1], 4, "xxxx");
    tldb::DbEditBuffer buffer(built.bytes, QStringLiteral("unused"));
    tledit::AddTracksIn(buffer, {Wav()}, QString(), CountingClock(1), kEnglish);
    const QByteArray after = buffer.Bytes();
    // The new chunk is inserted at the damaged chunk's old offset, pushing that chunk back.
    EXPECT_EQ(after.mid(built.trackStarts[1], 4), "mhit");
    // The new id is 3, one past the item 2 that the master still holds.
    EXPECT_EQ(U32(after, built.trackStarts[1] + 16), 3u);
}

TEST(AddTracks, RenumberingCarriesGreaterIdsOn) {
    // 5, 10, 20 receiving 7: the items become 5, 7, 10 and the new one takes 20.
    const BuiltDb built = DbImageBuilder()
                              .Tracks(Tracks({5, 10, 20}))
                              .Playlists({Playlist("Mix").Items({5, 10, 20})})
                              .Build();
    tldb::DbEditBuffer buffer(built.bytes, QStringLiteral("unused"));
    const tldb::PlaylistRef playlist =
        tldb::ListPlaylists(buffer.View(), tldb::ListSections(buffer.View())[1])[0];
    const auto items = tledit::ReadPlaylistItems(buffer.View(), playlist);
    const tledit::RenumberResult placed =
        tledit::RenumberItemsForInsertion(buffer, items, 7, tledit::ItemRefRule::SameAsTrackId);
    EXPECT_EQ(placed.carried, 20u);
    std::vector<std::pair<quint32, quint32>> refs;
    // The items keep their offsets because renumbering rewrites fields in place; offset 20 is read
    // as the track id and 24 as the ItemRef.
    for (qint64 start : built.itemStarts)
        refs.emplace_back(U32(buffer.Bytes(), start + 20), U32(buffer.Bytes(), start + 24));
    EXPECT_EQ(refs, (std::vector<std::pair<quint32, quint32>>{{5, 5}, {7, 7}, {10, 10}}));
}

// Track 1, held by the master playlist.
QByteArray OneSongDatabase() {
    // Track 1, held by the master playlist.
    return DbImageBuilder()
        .Tracks(Tracks({1}))
        .Playlists({Playlist("iPod").Master().Items({1})})
        .Build()
        .bytes;
}

TEST(AddTracks, EmptyBatchOrNoTrackSectionWritesNothing) {
    const QByteArray db = OneSongDatabase();
    TempDb file(db);
    // Pre-filled with 99 to show that the call clears the output ids.
    std::vector<quint32> ids = {99};
    EXPECT_TRUE(tledit::AddTracksToDatabase(file.path(), {}, QString(), &ids));
    EXPECT_TRUE(ids.empty());
    const QByteArray noTracks =
        DbImageBuilder().Playlists({Playlist("iPod").Master()}).Build().bytes;
    TempDb other(noTracks);
    EXPECT_TRUE(tledit::AddTracksToDatabase(other.path(), {Wav()}, QString(), &ids));
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(file.ReadBack(), db);
    EXPECT_EQ(other.ReadBack(), noTracks);
}

// A failure at any commit step: edit_writers_atomic_test.
TEST(AddTracks, TheFileTakesTheBatchInOneCommit) {
    const QByteArray db = OneSongDatabase();
    TempDb file(db);
    std::vector<quint32> ids;
    // Two adds onto track 1 take ids 2 and 3.
    ASSERT_TRUE(tledit::AddTracksToDatabase(file.path(), {Wav(), Mp3("x")}, QString(), &ids));
    EXPECT_EQ(ids, (std::vector<quint32>{2, 3}));
    EXPECT_TRUE(tldb::CheckDatabase(tldb::ByteView(file.ReadBack())).empty());
    // After the commit, the folder holds only the database file.
    EXPECT_EQ(file.FolderEntries(), QStringList{"iTunesDB"});
}

}  // namespace

// The rebuild of the master playlist's index chunks (52) and letter tables (53).
#include "db/ChunkTree.h"
#include "db/DbCheck.h"
#include "db/DbEditBuffer.h"
#include "db/DbLayout.h"
#include "edit/LibraryIndex.h"
#include "edit/LibraryIndexTables.h"
#include "tests/support/DbImageBuilder.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace dbtest;

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// Written out field by field, independently of the code under test.
QByteArray Expected52(quint32 sortType, const std::vector<quint32>& entries) {
    QByteArray chunk(72 + 4 * qsizetype(entries.size()), '\0');
    chunk.replace(0, 4, "mhod");
    qToLittleEndian<quint32>(24, chunk.data() + 4);
    qToLittleEndian<quint32>(quint32(chunk.size()), chunk.data() + 8);
    qToLittleEndian<quint32>(52, chunk.data() + 12);
    qToLittleEndian<quint32>(sortType, chunk.data() + 24);
    qToLittleEndian<quint32>(quint32(entries.size()), chunk.data() + 28);
    for (std::size_t i = 0; i < entries.size(); ++i)
        qToLittleEndian<quint32>(entries[i], chunk.data() + 72 + 4 * i);
    return chunk;
}

// A stale pair: an index with no entries and a letter table with no runs.
std::vector<QByteArray> StalePair(quint32 sortType) {
    return {IndexChunk(sortType, {}), LetterTableChunk(sortType, {})};
}

Playlist MasterWithChunks(const std::vector<quint32>& items,
                          const std::vector<QByteArray>& chunks) {
    Playlist master = Playlist(QStringLiteral("iPod")).Master();
    for (const QByteArray& chunk : chunks)
        master.Chunk(chunk);
    master.Items(items);
    return master;
}

std::vector<QByteArray> FiveStalePairs() {
    std::vector<QByteArray> chunks;
    for (quint32 type : {3u, 5u, 4u, 7u, 18u}) {
        for (const QByteArray& chunk : StalePair(type))
            chunks.push_back(chunk);
    }
    return chunks;
}

// The data chunks of the first master playlist of the section at `sectionIndex`.
std::vector<QByteArray> MasterChunks(const QByteArray& bytes, int sectionIndex) {
    const tldb::ByteView view(bytes);
    const tldb::SectionRef section = tldb::ListSections(view).at(std::size_t(sectionIndex));
    for (const tldb::PlaylistRef& playlist : tldb::ListPlaylists(view, section)) {
        if (playlist.masterFlag != 1) continue;
        std::vector<QByteArray> chunks;
        for (const tldb::DataChunkRef& chunk : tldb::ListDataChunks(view, playlist)) {
            chunks.push_back(bytes.mid(chunk.start, chunk.totalSize));
        }
        return chunks;
    }
    return {};
}

QByteArray Rebuilt(const QByteArray& bytes) {
    tldb::DbEditBuffer buffer(bytes, QStringLiteral("unused"));
    tledit::RebuildLibraryIndexes(buffer, kEnglish);
    EXPECT_TRUE(tldb::CheckDatabase(buffer.View()).empty());
    return buffer.Bytes();
}

// The three tracks of the libgpod example in FORMAT-NOTES.
std::vector<Track> ThreeSeenTracks() {
    return {Track(52)
                .Title("Beta")
                .Artist("The Beatles")
                .Album("Abbey Road #2")
                .Genre("Rock")
                .Composer("Lennon"),
            Track(53).Title("apple").Artist("Adele").Album("25").Genre("Pop"),
            Track(54)
                .Title(QString::fromUtf8("東京"))
                .Artist("Beatles")
                .Album("Abbey Road #1")
                .Genre("rock")
                .Composer("McCartney")};
}

TEST(LibraryIndexRebuild, SeenThreeTracksGiveTheFivePairs) {
    const QByteArray db = DbImageBuilder()
                              .Tracks(ThreeSeenTracks())
                              .Playlists({MasterWithChunks({52, 53, 54}, FiveStalePairs())}, 3)
                              .Playlists({MasterWithChunks({52, 53, 54}, FiveStalePairs())}, 2)
                              .Build()
                              .bytes;
    const QByteArray after = Rebuilt(db);
    // Title, artist, album and composer agree with libgpod's bytes. Title and
    // genre differ where libgpod compares code points (capitals first, "Rock"
    // before "rock"): here "apple" precedes "Beta", and the genres "Rock" and
    // "rock" are equal so the artist decides ("Beatles" before "Beatles, The").
    const std::vector<QByteArray> expected = {
        MasterChunks(db, 1).front(),  // the title chunk, unchanged
        Expected52(3, {1, 0, 2}),
        LetterTableChunk(3, {{u'A', 0, 1}, {u'B', 1, 1}, {u'\u6771', 2, 1}}),
        Expected52(5, {1, 2, 0}),
        LetterTableChunk(5, {{u'A', 0, 1}, {u'B', 1, 2}}),
        Expected52(4, {1, 2, 0}),
        LetterTableChunk(4, {{u'0', 0, 1}, {u'A', 1, 2}}),
        Expected52(7, {1, 2, 0}),
        LetterTableChunk(7, {{u'P', 0, 1}, {u'R', 1, 2}}),
        Expected52(18, {1, 0, 2}),
        LetterTableChunk(18, {{u'0', 0, 1}, {u'L', 1, 1}, {u'M', 2, 1}}),
    };
    EXPECT_EQ(MasterChunks(after, 1), expected);
    EXPECT_EQ(MasterChunks(after, 2), expected);
    EXPECT_EQ(Expected52(3, {1, 0, 2}).size(), 84);
    EXPECT_EQ(LetterTableChunk(3, {{u'A', 0, 1}, {u'B', 1, 1}, {u'\u6771', 2, 1}}).size(), 76);
}

// Title-only tables for a few titles, to check the sort and the letter rule.
std::pair<std::vector<quint32>, QByteArray> TitleIndexOf(const std::vector<QString>& titles) {
    std::vector<Track> tracks;
    std::vector<quint32> ids;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        tracks.push_back(Track(quint32(10 + i)).Title(titles[i]));
        ids.push_back(quint32(10 + i));
    }
    const QByteArray db = DbImageBuilder()
                              .Tracks(tracks)
                              .Playlists({MasterWithChunks(ids, StalePair(3))})
                              .Build()
                              .bytes;
    const std::vector<QByteArray> chunks = MasterChunks(Rebuilt(db), 1);
    std::vector<quint32> entries;
    for (qsizetype pos = 72; pos < chunks.at(1).size(); pos += 4) {
        entries.push_back(qFromLittleEndian<quint32>(chunks.at(1).constData() + pos));
    }
    return {entries, chunks.at(2)};
}

TEST(LibraryIndexRebuild, LettersFollowTheSortedKeysAndMayRepeat) {
    // No accent folding: É is a letter of its own, between two runs of E.
    auto [entries, letters] = TitleIndexOf({"Ezra", QString::fromUtf8("Émile"), "eagle"});
    EXPECT_EQ(entries, (std::vector<quint32>{2, 1, 0}));
    EXPECT_EQ(letters, LetterTableChunk(3, {{u'E', 0, 1}, {u'\u00C9', 1, 1}, {u'E', 2, 1}}));

    // Empty first; no letter or digit, or a digit first, all file under "0".
    std::tie(entries, letters) = TitleIndexOf({"Zoo", "7 Years", "", "...", "track 10", "track 9"});
    EXPECT_EQ(entries, (std::vector<quint32>{2, 3, 1, 5, 4, 0}));
    EXPECT_EQ(letters, LetterTableChunk(3, {{u'0', 0, 3}, {u'T', 3, 2}, {u'Z', 5, 1}}));
}

TEST(LibraryIndexRebuild, IndexLetterTable) {
    const std::vector<std::pair<QString, char16_t>> cases = {
        {"avocado", u'A'},
        {"  (beta)", u'B'},
        {"42nd Street", u'0'},
        {"", u'0'},
        {"!?", u'0'},
        {QString::fromUtf8("ωmega"), u'\u03A9'},
        {QString::fromUtf8("ßa"), u'\u00DF'},
        {QString::fromUtf8("日本"), u'\u65E5'},
        {QString::fromUtf8("𝐀bc"), u'\xD835'},
        {QString::fromUtf8("𝄞x"), u'X'},  // U+1D11E is no letter
    };
    for (const auto& [key, letter] : cases)
        EXPECT_EQ(tledit::IndexLetter(key), letter) << key.toStdString();
}

TEST(LibraryIndexRebuild, SortFormsDiscAndTrackNumbersDecide) {
    // Album sort: album, disc, track, title; the sort album (28) replaces the album.
    std::vector<Track> tracks = {
        Track(1).Title("d2 t9").Album("Same"),
        Track(2).Title("d1 t10").Album("Same"),
        Track(3).Title("d1 t9").Album("Same"),
        Track(4).Title("sorted first").Album("Zzz").Text(28, "Aaa"),
        Track(5).Title("b").Album("Same").Text(28, ""),  // an empty sort form does not count
    };
    BuiltDb built = DbImageBuilder()
                        .Tracks(tracks)
                        .Playlists({MasterWithChunks({1, 2, 3, 4, 5}, StalePair(4))})
                        .Build();
    const std::vector<std::pair<quint32, quint32>> discTrack = {
        {2, 9}, {1, 10}, {1, 9}, {0, 0}, {1, 10}};
    for (std::size_t i = 0; i < discTrack.size(); ++i) {
        built.SetU32(built.trackStarts[i] + 92, discTrack[i].first);
        built.SetU32(built.trackStarts[i] + 44, discTrack[i].second);
    }
    const std::vector<QByteArray> chunks = MasterChunks(Rebuilt(built.bytes), 1);
    // "Aaa"; then "Same": disc 1 track 9, disc 1 track 10 ("b" before "d1 t10"), disc 2.
    EXPECT_EQ(chunks.at(1), Expected52(4, {3, 2, 4, 1, 0}));
    EXPECT_EQ(chunks.at(2), LetterTableChunk(4, {{u'A', 0, 1}, {u'S', 1, 4}}));
}

TEST(LibraryIndexRebuild, ArtistTheRuleAndSortArtist) {
    std::vector<Track> tracks = {Track(1).Artist("The Who"), Track(2).Artist("Wham"),
                                 Track(3).Artist("Zed").Text(23, "Abba sort")};
    const QByteArray db = DbImageBuilder()
                              .Tracks(tracks)
                              .Playlists({MasterWithChunks({1, 2, 3}, StalePair(5))})
                              .Build()
                              .bytes;
    const std::vector<QByteArray> chunks = MasterChunks(Rebuilt(db), 1);
    // "Abba sort", "Wham", "Who, The": the letters come from these keys.
    EXPECT_EQ(chunks.at(1), Expected52(5, {2, 1, 0}));
    EXPECT_EQ(chunks.at(2), LetterTableChunk(5, {{u'A', 0, 1}, {u'W', 1, 2}}));
}

TEST(LibraryIndexRebuild, UnknownSortTypesAreDroppedWithTheirLetterTables) {
    const QByteArray loneTitle = IndexChunk(3, {7, 7, 7});
    std::vector<QByteArray> chunks = StalePair(0x1D);
    chunks.push_back(IndexChunk(0x23, {0}));  // a 52 without a 53, unknown
    chunks.push_back(loneTitle);              // a 52 without a 53, known
    for (const QByteArray& chunk : StalePair(18))
        chunks.push_back(chunk);
    chunks.push_back(DataChunk(102, QByteArray(8, 'x')));  // not an index: carried over
    BuiltDb built = DbImageBuilder()
                        .Tracks({Track(1).Title("b").Composer("x"), Track(2).Title("a")})
                        .Playlists({MasterWithChunks({1, 2}, chunks), Playlist("Mix").Items({2})})
                        .Build();
    const QByteArray after = Rebuilt(built.bytes);
    const std::vector<QByteArray> expected = {
        MasterChunks(built.bytes, 1).front(), Expected52(3, {1, 0}), Expected52(18, {1, 0}),
        LetterTableChunk(18, {{u'0', 0, 1}, {u'X', 1, 1}}), DataChunk(102, QByteArray(8, 'x'))};
    EXPECT_EQ(MasterChunks(after, 1), expected);
    const tldb::PlaylistRef master =
        tldb::ListPlaylists(tldb::ByteView(after), tldb::ListSections(tldb::ByteView(after))[1])[0];
    EXPECT_EQ(master.dataCount, 5u);
    // Everything behind the master (its items, the other playlist) is unchanged.
    const qint64 oldMasterEnd = built.playlistStarts[0] + built.U32(built.playlistStarts[0] + 8);
    EXPECT_EQ(after.right(built.bytes.size() - oldMasterEnd), built.bytes.mid(oldMasterEnd));
}

TEST(LibraryIndexRebuild, AnEmptyTrackListLosesEveryIndexChunk) {
    const QByteArray db = DbImageBuilder()
                              .Tracks({})
                              .Playlists({MasterWithChunks({}, FiveStalePairs())})
                              .Build()
                              .bytes;
    const QByteArray after = Rebuilt(db);
    EXPECT_EQ(MasterChunks(after, 1).size(), 1u);
}

TEST(LibraryIndexRebuild, DatabasesWithoutIndexChunksOrAlreadyRightStayUntouched) {
    const QByteArray plain = DbImageBuilder()
                                 .Tracks(ThreeSeenTracks())
                                 .Playlists({Playlist("iPod").Master().Items({52, 53, 54})})
                                 .Build()
                                 .bytes;
    tldb::DbEditBuffer buffer(plain, QStringLiteral("unused"));
    tledit::RebuildLibraryIndexes(buffer, kEnglish);
    EXPECT_FALSE(buffer.IsModified());

    const QByteArray once =
        Rebuilt(DbImageBuilder()
                    .Tracks(ThreeSeenTracks())
                    .Playlists({MasterWithChunks({52, 53, 54}, FiveStalePairs())})
                    .Build()
                    .bytes);
    tldb::DbEditBuffer again(once, QStringLiteral("unused"));
    tledit::RebuildLibraryIndexes(again, kEnglish);
    EXPECT_FALSE(again.IsModified());
}

}  // namespace

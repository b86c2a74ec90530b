// The keys the library index sorts by, where they are shared, collated in
// parts or sorted by their value rather than by rank: the order must be that
// of the sort type's chain, ties in track-list order.
#include "db/ChunkTree.h"
#include "db/DbEditBuffer.h"
#include "db/DbLayout.h"
#include "edit/LibraryIndex.h"
#include "edit/LibraryIndexKeys.h"
#include "tests/support/DbImageBuilder.h"

#include <QCollator>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

using namespace dbtest;

namespace {

// The same locale feeds the rebuild and MakeIndexCollator, so the expected order and the rebuilt
// one collate alike.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

struct Numbers {
    quint32 disc;
    quint32 track;
};

// Rebuilds a database whose master lists `tracks` and holds one stale index
// of `sortType`; returns the entries of that index in section 3 (offset 28:
// count, 72: entries).
std::vector<quint32> RebuiltEntries(const std::vector<Track>& tracks, quint32 sortType,
                                    const std::vector<Numbers>& numbers = {}) {
    // Track ids 100 + i, as Titled gives them, so index entry i stands for tracks[i].
    std::vector<quint32> ids;
    for (std::size_t i = 0; i < tracks.size(); ++i)
        ids.push_back(quint32(100 + i));
    Playlist master = Playlist(QStringLiteral("iPod")).Master();
    master.Chunk(IndexChunk(sortType, {})).Items(ids);
    BuiltDb built = DbImageBuilder().Tracks(tracks).Playlists({master}).Build();
    // Disc and track numbers are written into the built image at offsets 92 and 44 of each track's
    // record, pairing numbers[i] with tracks[i]. Tracks beyond the list keep what the builder
    // wrote.
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        built.SetU32(built.trackStarts[i] + 92, numbers[i].disc);
        built.SetU32(built.trackStarts[i] + 44, numbers[i].track);
    }
    tldb::DbEditBuffer buffer(built.bytes, QStringLiteral("unused"));
    tledit::RebuildLibraryIndexes(buffer, kEnglish);
    const tldb::ByteView view = buffer.View();
    // The second section listed holds the playlists, and its first playlist is the master built
    // above.
    const tldb::SectionRef section = tldb::ListSections(view).at(1);
    for (const tldb::DataChunkRef& chunk :
         tldb::ListDataChunks(view, tldb::ListPlaylists(view, section).at(0))) {
        // The first chunk of type 52 is the rebuilt index; any other chunk is passed over.
        if (chunk.dataType != 52) continue;
        std::vector<quint32> entries(view.U32(chunk.start + 28));
        for (std::size_t e = 0; e < entries.size(); ++e)
            entries[e] = view.U32(chunk.start + 72 + 4 * qint64(e));
        return entries;
    }
    // The failure is not fatal: the empty result is returned and then fails the comparison.
    ADD_FAILURE() << "no index chunk after the rebuild";
    return {};
}

Track Titled(int i, const char* title) {
    return Track(quint32(100 + i)).Title(QString::fromUtf8(title));
}

struct OrderCase {
    const char* what;
    quint32 sortType;
    std::vector<Track> tracks;
    std::vector<Numbers> numbers;
    std::vector<quint32> expected;
};

class IndexKeyOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(IndexKeyOrder, FollowsTheChainWithTiesInTrackListOrder) {
    const OrderCase& c = GetParam();
    // The case's text is printed when the order differs.
    EXPECT_EQ(RebuiltEntries(c.tracks, c.sortType, c.numbers), c.expected) << c.what;
}

// Ties keep track-list order. Worked through: tracks 1 and 3 both carry track 3, so the order is
// 1, 3, then 70000 (track 0) and 0xFFFFFFFF (track 2). In the next case disc 5 leads, then disc
// 90000 by track: track 0 (index 2), then track 1 (index 0).
INSTANTIATE_TEST_SUITE_P(
    LibraryIndexKeys, IndexKeyOrder,
    testing::Values(
        OrderCase{"track numbers far above the track count compare as numbers",
                  4,
                  {Titled(0, "x").Album("A"), Titled(1, "x").Album("A"), Titled(2, "x").Album("A"),
                   Titled(3, "x").Album("A")},
                  {{0, 70000}, {0, 3}, {0, 0xFFFFFFFF}, {0, 3}},
                  {1, 3, 0, 2}},
        OrderCase{"disc numbers far above the track count, then track numbers",
                  4,
                  {Titled(0, "x").Album("A"), Titled(1, "x").Album("A"), Titled(2, "x").Album("A")},
                  {{90000, 1}, {5, 2}, {90000, 0}},
                  {1, 2, 0}},
        OrderCase{"the same title stored as UTF-8 and as UTF-16 ties",
                  3,
                  {Track(100).Title("b"), Track(101).Utf8Text(tldb::layout::kTitleType, "a"),
                   Track(102).Utf8Text(tldb::layout::kTitleType, "b"), Track(103).Title("a")},
                  {},
                  {1, 3, 0, 2}},
        OrderCase{"a sort artist ties with the same plain artist; the title decides",
                  5,
                  {Titled(0, "b").Artist("Zed").Text(23, "Abba"), Titled(1, "a").Artist("Abba"),
                   Titled(2, "a").Artist("The Abba")},
                  {},
                  {1, 0, 2}},
        OrderCase{"a genre shared by all: artist, then album chain",
                  7,
                  {Titled(0, "a").Genre("Pop").Artist("B").Album("Y"),
                   Titled(1, "b").Genre("Pop").Artist("A"),
                   Titled(2, "a").Genre("Pop").Artist("B").Album("X"),
                   Titled(3, "a").Genre("Jazz").Artist("Z")},
                  {},
                  {3, 1, 2, 0}}));

// Enough distinct titles for their collation keys to be made in two parts:
// the order is the one QCollator's own comparison gives.
TEST(LibraryIndexKeys, AManyTitledColumnSortsAsTheCollatorCompares) {
    std::vector<Track> tracks;
    std::vector<QString> titles;
    quint32 seed = 7;
    for (int i = 0; i < 5000; ++i) {
        // A fixed-seed generator, so every run sorts the same 5000 titles.
        seed = seed * 1103515245u + 12345u;
        const char* const words[] = {"alpha", "Beta", "gamma",     "Émile",
                                     "zeta",  "",     "10 things", "9 lives"};
        titles.push_back(QStringLiteral("%1 %2")
                             .arg(QString::fromUtf8(words[(seed >> 16) % 8]))
                             .arg((seed >> 8) % 700));
        // About one title in fifty is cleared to empty.
        if ((seed >> 4) % 50 == 0) titles.back().clear();
        tracks.push_back(Track(quint32(100 + i)).Title(titles.back()));
    }
    std::vector<quint32> expected(titles.size());
    std::iota(expected.begin(), expected.end(), 0u);
    const QCollator collator = tledit::MakeIndexCollator(kEnglish);
    std::stable_sort(expected.begin(), expected.end(), [&](quint32 a, quint32 b) {
        // Empty titles sort first, ahead of any text; the stable sort keeps equal titles in track
        // order, as the index does.
        if (titles[a].isEmpty() != titles[b].isEmpty()) return titles[a].isEmpty();
        return collator.compare(titles[a], titles[b]) < 0;
    });
    // Sort type 3 indexes the titles.
    EXPECT_EQ(RebuiltEntries(tracks, 3), expected);
}

}  // namespace

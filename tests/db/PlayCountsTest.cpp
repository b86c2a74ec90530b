// The device's Play Counts file: which files are taken, and what the merge
// writes into which track chunk.
#include "db/ByteView.h"
#include "db/DbEditBuffer.h"
#include "db/PlayCounts.h"

#include "tests/support/DbImageBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using dbtest::DbImageBuilder;
using dbtest::Playlist;
using dbtest::Track;

struct Entry {
    quint32 plays = 0, lastPlayed = 0, bookmark = 0, rating = 0, unknown = 0, skips = 0,
            lastSkipped = 0;
};

void Put32(QByteArray& bytes, qint64 pos, quint32 value) {
    qToLittleEndian(value, bytes.data() + pos);
}

QByteArray PlayCountsFile(quint32 entryLength, const std::vector<Entry>& entries,
                          quint32 headerLength = 0x60, std::optional<quint32> count = {}) {
    QByteArray bytes(headerLength, '\0');
    bytes.replace(0, 4, "mhdp");
    Put32(bytes, 4, headerLength);
    Put32(bytes, 8, entryLength);
    Put32(bytes, 12, count.value_or(static_cast<quint32>(entries.size())));
    for (const Entry& e : entries) {
        QByteArray entry(entryLength, '\0');
        const quint32 fields[] = {e.plays,   e.lastPlayed, e.bookmark,   e.rating,
                                  e.unknown, e.skips,      e.lastSkipped};
        for (quint32 i = 0; i < 7 && 4 * i + 4 <= entryLength; ++i)
            Put32(entry, 4 * i, fields[i]);
        bytes += entry;
    }
    return bytes;
}

TEST(ParsePlayCounts, TakesEveryKnownEntryLength) {
    const Entry e{3, 0xD0000000, 1500, 60, 7, 2, 0xD0000100};
    const struct {
        quint32 length;
        std::optional<quint32> rating;
        quint32 skips;
    } cases[] = {{0x0C, {}, 0}, {0x10, 60, 0}, {0x14, 60, 0}, {0x1C, 60, 2}, {0x20, 60, 2}};
    for (const auto& c : cases) {
        const tldb::PlayCountsParse parsed =
            tldb::ParsePlayCounts(PlayCountsFile(c.length, {e, {}}));
        ASSERT_TRUE(parsed.entries) << c.length;
        ASSERT_EQ(parsed.entries->size(), 2u);
        const tldb::PlayCountEntry& first = parsed.entries->front();
        EXPECT_EQ(first.plays, 3u);
        EXPECT_EQ(first.lastPlayed, 0xD0000000u);
        EXPECT_EQ(first.bookmarkMs, 1500u);
        EXPECT_EQ(first.rating, c.rating) << c.length;
        EXPECT_EQ(first.skips, c.skips) << c.length;
        EXPECT_TRUE(parsed.warning.isEmpty());
    }
}

TEST(ParsePlayCounts, RefusesADamagedFileWholeAndSaysWhy) {
    const std::vector<Entry> two{{1}, {2}};
    QByteArray wrongTag = PlayCountsFile(0x10, two);
    wrongTag[0] = 'x';
    QByteArray headerPast = PlayCountsFile(0x10, {}, 0x60);
    Put32(headerPast, 4, 0x100);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"wrong tag", wrongTag},
        {"short header", PlayCountsFile(0x10, two, 0x50)},
        {"short entry", PlayCountsFile(0x08, two)},
        {"count past the file", PlayCountsFile(0x10, two, 0x60, 3)},
        {"huge count", PlayCountsFile(0x10, two, 0x60, 0xFFFFFFFF)},
        {"header past the file", headerPast},
    };
    for (const auto& c : cases) {
        const tldb::PlayCountsParse parsed = tldb::ParsePlayCounts(c.bytes);
        EXPECT_FALSE(parsed.entries) << c.name;
        EXPECT_TRUE(parsed.warning.contains("Play Counts")) << c.name;
    }
    // Too short for a header at all (the device leaves such files): nothing to apply, no warning.
    const tldb::PlayCountsParse empty = tldb::ParsePlayCounts(QByteArray(0x20, '\0'));
    ASSERT_TRUE(empty.entries);
    EXPECT_TRUE(empty.entries->empty());
    EXPECT_TRUE(empty.warning.isEmpty());
}

// Track fields, as offsets from the chunk start.
constexpr qint64 kRating = 31, kPlays = 80, kPlays2 = 84, kLastPlayed = 88, kBookmark = 108,
                 kAppRating = 121, kSkips = 156, kPlayedMark = 178;

TEST(MergePlayCounts, AddsCopiesAndMovesRatingsAsTheDeviceDoes) {
    dbtest::BuiltDb db =
        DbImageBuilder()
            .Tracks({Track(5).HeaderSize(244).Rating(20).Title("a"),
                     Track(7).HeaderSize(244).Rating(40).Title("b"),
                     Track(9).HeaderSize(244).Title("c"), Track(11).HeaderSize(244).Title("d")})
            .Playlists({Playlist("iPod").Master().Items({5, 7, 9, 11})}, 2)
            .Build();
    const qint64 a = db.trackStarts[0], b = db.trackStarts[1], c = db.trackStarts[2],
                 d = db.trackStarts[3];
    db.SetU32(a + kPlays, 3);
    db.SetU32(a + kPlays2, 3);
    db.SetU32(a + kSkips, 1);
    db.SetU32(b + kLastPlayed, 0xC0000000);
    db.SetU32(b + kBookmark, 777);
    tldb::DbEditBuffer buffer(db.bytes, {});

    const std::vector<tldb::PlayCountEntry> entries{
        {2, 0xD0000000, 0, 60, 4},      // a: plays, time, new rating, skips
        {0, 0, 0, 40, 0},               // b: nothing new (same rating, zero times kept)
        {1, 0, 9000, std::nullopt, 0},  // c: played once, bookmark; no rating in entry
    };                                  // d: no entry
    EXPECT_EQ(tldb::MergePlayCounts(buffer, entries), 2);

    const tldb::ByteView v = buffer.View();
    EXPECT_EQ(v.U32(a + kPlays), 5u);
    EXPECT_EQ(v.U32(a + kPlays2), 5u);
    EXPECT_EQ(v.U32(a + kLastPlayed), 0xD0000000u);
    EXPECT_EQ(v.U8(a + kRating), 60);
    EXPECT_EQ(v.U8(a + kAppRating), 20);
    EXPECT_EQ(v.U32(a + kSkips), 5u);
    EXPECT_EQ(v.U8(a + kPlayedMark), 1);
    EXPECT_EQ(v.U32(b + kLastPlayed), 0xC0000000u);
    EXPECT_EQ(v.U32(b + kBookmark), 777u);
    EXPECT_EQ(v.U8(b + kRating), 40);
    EXPECT_EQ(v.U8(b + kAppRating), 0);
    EXPECT_EQ(v.U32(c + kPlays), 1u);
    EXPECT_EQ(v.U32(c + kBookmark), 9000u);
    EXPECT_EQ(v.U8(c + kRating), 0);
    EXPECT_EQ(buffer.Bytes().mid(d, 244), db.bytes.mid(d, 244));
    EXPECT_EQ(buffer.Size(), db.bytes.size());
}

TEST(MergePlayCounts, LeavesFieldsBeyondAShortHeaderAndIgnoresExtraEntries) {
    const dbtest::BuiltDb db = DbImageBuilder()
                                   .Tracks({Track(5).HeaderSize(156).Title("a")})
                                   .Playlists({Playlist("iPod").Master().Items({5})}, 2)
                                   .Build();
    tldb::DbEditBuffer buffer(db.bytes, {});
    const std::vector<tldb::PlayCountEntry> entries{{2, 0, 0, 100, 3}, {9, 9, 9, 20, 9}};
    EXPECT_EQ(tldb::MergePlayCounts(buffer, entries), 1);
    const qint64 a = db.trackStarts[0];
    EXPECT_EQ(buffer.View().U32(a + kPlays), 2u);
    EXPECT_EQ(buffer.View().U8(a + kRating), 100);
    // Everything from the end of the header on (the title chunk) is as it was.
    EXPECT_EQ(buffer.Bytes().mid(a + 156), db.bytes.mid(a + 156));
}

TEST(MergePlayCounts, ARatingAboveFiveStarsIsNoRating) {
    const dbtest::BuiltDb db = DbImageBuilder()
                                   .Tracks({Track(5).HeaderSize(244).Rating(40)})
                                   .Playlists({Playlist("iPod").Master().Items({5})}, 2)
                                   .Build();
    tldb::DbEditBuffer buffer(db.bytes, {});
    EXPECT_EQ(tldb::MergePlayCounts(buffer, {{0, 0, 0, 0xFFFFFFFF, 0}}), 0);
    EXPECT_EQ(buffer.Bytes(), db.bytes);
}

TEST(RetirePlayCounts, RenamesOverAnOlderBackup) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Play Counts");
    for (const auto& [path, text] :
         {std::pair{file, "new"}, std::pair{dir.filePath("Play Counts.bak"), "old"}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    EXPECT_EQ(tldb::FindPlayCountsFile(dir.filePath("iTunesDB")), file);
    tldb::RetirePlayCounts(file);
    EXPECT_FALSE(QFile::exists(file));
    QFile bak(dir.filePath("Play Counts.bak"));
    ASSERT_TRUE(bak.open(QIODevice::ReadOnly));
    EXPECT_EQ(bak.readAll(), "new");
    EXPECT_TRUE(tldb::FindPlayCountsFile(dir.filePath("iTunesDB")).isEmpty());
}

}  // namespace

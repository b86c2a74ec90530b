// RenamePlaylist: the first playlist with the old title in each playlist
// section takes the new one; sizes follow, everything else is kept.
#include "edit/RenamePlaylist.h"

#include "db/DbText.h"
#include "tests/edit/EditTestSupport.h"
#include "tests/support/DbImageBuilder.h"

#include <gtest/gtest.h>

namespace {

using dbtest::DbImageBuilder;
using dbtest::Playlist;
using dbtest::Track;
using edittest::U32;

using P = edittest::PlaylistShape;

// The before and after shapes of each section. The expected file is rebuilt from after3 and after2
// with the same image builder, so the comparison covers every byte.
struct RenameCase {
    const char* name;
    std::vector<P> before3, before2;
    QString oldTitle, newTitle;
    std::vector<P> after3, after2;  // empty: the file stays as it was
};

class RenameTest : public ::testing::TestWithParam<RenameCase> {};

TEST_P(RenameTest, WritesExactlyTheImageWithTheNewTitle) {
    const RenameCase& c = GetParam();
    const QByteArray before = edittest::PlaylistSectionsImage(c.before3, c.before2);
    dbtest::TempDb file(before);
    // The stamp is taken before the call. A rename with no match can then be shown to leave the
    // file untouched, not merely rewritten with equal bytes.
    const edittest::FileStamp stamp = edittest::StampOf(file.path());

    const tldb::DbStatus status = tledit::RenamePlaylist(file.path(), c.oldTitle, c.newTitle);

    ASSERT_TRUE(status.ok) << status.message.toStdString();
    if (c.after3.empty()) {
        EXPECT_EQ(file.ReadBack(), before);
        EXPECT_EQ(edittest::StampOf(file.path()), stamp)
            << "a file with no match must not be rewritten";
    } else {
        const QByteArray after = file.ReadBack();
        EXPECT_EQ(after, edittest::PlaylistSectionsImage(c.after3, c.after2));
        // Problems checks the rewritten image for inconsistencies and must come back empty.
        EXPECT_EQ(edittest::Problems(after), QStringList());
    }
}

const P kLib{"Library", true};

// Only the first matching playlist in each section changes, and the master counts as a match.
// Matching is case-sensitive, so "mix" finds nothing. A section without the title is left as it is
// while the other section is renamed. The non-Latin title includes a character outside the Basic
// Multilingual Plane, which takes two UTF-16 units.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenameTest,
    ::testing::Values(
        RenameCase{"longer",
                   {kLib, {"Mix"}, {"Rock"}},
                   {kLib, {"Mix"}, {"Rock"}},
                   "Mix",
                   "Summer Mix",
                   {kLib, {"Summer Mix"}, {"Rock"}},
                   {kLib, {"Summer Mix"}, {"Rock"}}},
        RenameCase{"shorter",
                   {kLib, {"Summer Mix"}},
                   {kLib, {"Summer Mix"}},
                   "Summer Mix",
                   "Mix",
                   {kLib, {"Mix"}},
                   {kLib, {"Mix"}}},
        RenameCase{
            "to empty", {kLib, {"Mix"}}, {kLib, {"Mix"}}, "Mix", "", {kLib, {""}}, {kLib, {""}}},
        RenameCase{"first duplicate only",
                   {kLib, {"Mix"}, {"Mix"}},
                   {kLib, {"Mix"}, {"Mix"}},
                   "Mix",
                   "Jazz",
                   {kLib, {"Jazz"}, {"Mix"}},
                   {kLib, {"Jazz"}, {"Mix"}}},
        RenameCase{"master takes it first",
                   {{"Mix", true}, {"Mix"}},
                   {{"Mix", true}, {"Mix"}},
                   "Mix",
                   "All",
                   {{"All", true}, {"Mix"}},
                   {{"All", true}, {"Mix"}}},
        RenameCase{"only the section that has it",
                   {kLib, {"Rock"}},
                   {kLib, {"Mix"}},
                   "Mix",
                   "Pop",
                   {kLib, {"Rock"}},
                   {kLib, {"Pop"}}},
        RenameCase{"non-Latin text",
                   {kLib, {"Mix"}},
                   {kLib, {"Mix"}},
                   "Mix",
                   QStringLiteral("夏の歌 𝄞"),
                   {kLib, {QStringLiteral("夏の歌 𝄞")}},
                   {kLib, {QStringLiteral("夏の歌 𝄞")}}},
        RenameCase{"letter case differs", {kLib, {"Mix"}}, {kLib, {"Mix"}}, "mix", "Pop", {}, {}},
        RenameCase{"no such title", {kLib, {"Mix"}}, {kLib, {"Mix"}}, "Jazz", "Pop", {}, {}}),
    edittest::CaseName());

TEST(RenamePlaylist, MixToSummerMixGrowsFourSizesBy14AndShiftsTheRest) {
    const dbtest::BuiltDb db =
        DbImageBuilder()
            .Tracks({Track(5).Title("a")})
            .Playlists({Playlist("Library").Master().Items({5}), Playlist("Mix").Items({5})}, 2)
            .Build();
    const qint64 section = db.sectionStarts[1];
    const qint64 playlist = db.playlistStarts[1];
    const qint64 titleChunk = playlist + 108;
    // The old text "Mix" is 3 UTF-16 units, 6 bytes, starting 40 bytes into the title chunk, so
    // textEnd is the first byte after it. "Summer Mix" is 10 units, 20 bytes, hence the growth of
    // 14.
    const qint64 textEnd = titleChunk + 40 + 6;
    dbtest::TempDb file(db.bytes);

    ASSERT_TRUE(tledit::RenamePlaylist(file.path(), "Mix", "Summer Mix").ok);

    const QByteArray after = file.ReadBack();
    ASSERT_EQ(after.size(), db.bytes.size() + 14);
    // The file header, the section, the playlist and the title chunk each hold a size at offset 8
    // that spans the title, so each grows by the same 14.
    EXPECT_EQ(U32(after, 8), db.U32(8) + 14);
    EXPECT_EQ(U32(after, section + 8), db.U32(section + 8) + 14);
    EXPECT_EQ(U32(after, playlist + 8), db.U32(playlist + 8) + 14);
    // The title chunk's size becomes 40 plus the 20 text bytes, and the field at offset 28 holds
    // the text's byte length.
    EXPECT_EQ(U32(after, titleChunk + 8), 60u);
    EXPECT_EQ(U32(after, titleChunk + 28), 20u);
    EXPECT_EQ(after.mid(titleChunk + 40, 20), tldb::EncodeUtf16Le("Summer Mix"));
    // Every byte from the playlist's offset 12 up to the title chunk's size field is unchanged.
    // Only the playlist size field, already checked above, falls outside this span.
    EXPECT_EQ(after.left(titleChunk + 8).mid(playlist + 12),
              db.bytes.left(titleChunk + 8).mid(playlist + 12));
    EXPECT_EQ(after.mid(textEnd + 14), db.bytes.mid(textEnd))
        << "the tail moves by 14 bytes, unchanged";
}

TEST(RenamePlaylist, UsesUtf16ForATitleStoredAsUtf8) {
    dbtest::BuiltDb db =
        DbImageBuilder()
            .Tracks({Track(5)})
            .Playlists({Playlist::Untitled().Chunk(dbtest::Utf8StringChunk(1, "Mix"))}, 2)
            .Build();
    dbtest::TempDb file(db.bytes);
    // A title stored in a UTF-8 chunk is rewritten as UTF-16, so "Pop" becomes 6 bytes at offset
    // 40 of the chunk.
    ASSERT_TRUE(tledit::RenamePlaylist(file.path(), "Mix", "Pop").ok);
    const QByteArray after = file.ReadBack();
    const qint64 titleChunk = db.playlistStarts[0] + 108;
    EXPECT_EQ(U32(after, titleChunk + 24), 1u) << "the encoding field follows the new text";
    EXPECT_EQ(after.mid(titleChunk + 40, 6), tldb::EncodeUtf16Le("Pop"));
    EXPECT_EQ(edittest::Problems(after), QStringList());
}

TEST(RenamePlaylist, RefusesATitleOver255Utf8BytesAndWritesNothing) {
    const QByteArray before = edittest::PlaylistSectionsImage({kLib, {"Mix"}}, {kLib, {"Mix"}});
    dbtest::TempDb file(before);
    const QString fits(85, QChar(0x6B4C));  // 3 UTF-8 bytes each: 255
    // 256 UTF-8 bytes, one over the limit, although the text has only 86 UTF-16 units.
    const QString tooLong = fits + QLatin1Char('x');

    const tldb::DbStatus refused = tledit::RenamePlaylist(file.path(), "Mix", tooLong);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.kind, tldb::DbErrorKind::InvalidArgument);
    EXPECT_EQ(file.ReadBack(), before);

    // The 255-byte title is accepted and written into both sections.
    EXPECT_TRUE(tledit::RenamePlaylist(file.path(), "Mix", fits).ok);
    EXPECT_EQ(file.ReadBack(), edittest::PlaylistSectionsImage({kLib, {fits}}, {kLib, {fits}}));
}

}  // namespace

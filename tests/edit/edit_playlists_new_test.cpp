// AppendNewPlaylist: the generated name, the 812-byte playlist of NewiPod0,
// one copy at the end of each playlist section.
#include "edit/AppendNewPlaylist.h"

#include "db/DbText.h"
#include "db/MacTime.h"
#include "tests/edit/EditTestSupport.h"
#include "tests/support/DbImageBuilder.h"

#include <gtest/gtest.h>

namespace {

using dbtest::DbImageBuilder;
using dbtest::Playlist;
using dbtest::Track;
using edittest::U32;

// The titles already present, and the name expected for the new playlist.
struct NameCase {
    const char* name;
    QStringList existing;
    QString expected;
};

class NewPlaylistName : public ::testing::TestWithParam<NameCase> {};

// Matches compare whole names without regard to case, so "NewiPod00" does not block "NewiPod0",
// while "newipod0" does.
TEST_P(NewPlaylistName, FirstFreeNumberIgnoringCase) {
    EXPECT_EQ(tledit::ChooseNewPlaylistName(GetParam().existing), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewPlaylistName,
    ::testing::Values(NameCase{"none", {}, "NewiPod0"},
                      NameCase{"zero to four",
                               {"NewiPod0", "NewiPod1", "NewiPod2", "NewiPod3", "NewiPod4"},
                               "NewiPod5"},
                      NameCase{"lower case blocks", {"newipod0"}, "NewiPod1"},
                      NameCase{"upper case blocks", {"NEWIPOD0", "newIpod1"}, "NewiPod2"},
                      NameCase{"gap is taken", {"NewiPod1", "iPod"}, "NewiPod0"},
                      NameCase{"leading zero is another name", {"NewiPod00"}, "NewiPod0"},
                      NameCase{"ten",
                               {"NewiPod0", "NewiPod1", "NewiPod2", "NewiPod3", "NewiPod4",
                                "NewiPod5", "NewiPod6", "NewiPod7", "NewiPod8", "NewiPod9"},
                               "NewiPod10"}),
    edittest::CaseName());

// Checks the new playlist's bytes field by field; returns its time stamp.
quint32 ExpectNewPlaylist(const QByteArray& bytes, qint64 at, const QString& name) {
    // The title's length in UTF-16 code units; the stored text takes 2n bytes.
    const quint32 n = quint32(name.size());
    EXPECT_EQ(bytes.mid(at, 4), QByteArray("mhyp"));
    EXPECT_EQ(U32(bytes, at + 4), 108u);
    // A 108-byte header, a 40-byte title chunk header with 2n text bytes, and a 648-byte column
    // chunk; for "NewiPod0", n = 8, so 108 + 40 + 16 + 648 = 812.
    EXPECT_EQ(U32(bytes, at + 8), 108 + 40 + 2 * n + 648);
    EXPECT_EQ(U32(bytes, at + 12), 2u);
    EXPECT_EQ(U32(bytes, at + 16), 0u);
    EXPECT_EQ(U32(bytes, at + 20), 0u);
    // The time stamp is read back here instead of being predicted, and the field at offset 32 must
    // hold the same value.
    const quint32 stamp = U32(bytes, at + 24);
    EXPECT_EQ(U32(bytes, at + 28), 0u);
    EXPECT_EQ(U32(bytes, at + 32), stamp);
    EXPECT_EQ(U32(bytes, at + 36), 0u);
    EXPECT_EQ(U32(bytes, at + 40), 1u);
    EXPECT_EQ(U32(bytes, at + 44), 1u);  // 16 bits 1, then zeros
    EXPECT_EQ(bytes.mid(at + 48, 60), QByteArray(60, '\0'));
    const qint64 title = at + 108;
    EXPECT_EQ(bytes.mid(title, 4), QByteArray("mhod"));
    EXPECT_EQ(U32(bytes, title + 4), 24u);
    EXPECT_EQ(U32(bytes, title + 8), 40 + 2 * n);
    EXPECT_EQ(U32(bytes, title + 12), 1u);
    EXPECT_EQ(bytes.mid(title + 16, 8), QByteArray(8, '\0'));
    EXPECT_EQ(U32(bytes, title + 24), 1u);
    EXPECT_EQ(U32(bytes, title + 28), 2 * n);
    EXPECT_EQ(U32(bytes, title + 32), 1u);
    EXPECT_EQ(U32(bytes, title + 36), 0u);
    EXPECT_EQ(bytes.mid(title + 40, 2 * n), tldb::EncodeUtf16Le(name));
    const qint64 column = title + 40 + 2 * n;
    // A 648-byte column chunk that is zero except for its header and the fixed values set below.
    QByteArray expectedColumn(648, '\0');
    expectedColumn.replace(0, 4, "mhod");
    edittest::Put32(expectedColumn, 4, 24);
    edittest::Put32(expectedColumn, 8, 648);
    edittest::Put32(expectedColumn, 12, 100);
    edittest::Put32(expectedColumn, 40, 130 | (1u << 16));
    edittest::Put32(expectedColumn, 44, 20);
    edittest::Put32(expectedColumn, 48, 9);
    edittest::Put32(expectedColumn, 52, 7);
    edittest::Put32(expectedColumn, 56, 1 | (35u << 16));
    EXPECT_EQ(bytes.mid(column, 648), expectedColumn);
    return stamp;
}

// A raw type 4 section between the two playlist sections shows that the copy in section 3 goes
// before it and not at the end of the file.
TEST(AppendNewPlaylist, Appends812BytesAtTheEndOfEachPlaylistSection) {
    const dbtest::BuiltDb db =
        DbImageBuilder()
            .Tracks({Track(1).Title("a")})
            .Playlists({Playlist("iPod").Master().Items({1}), Playlist("Mix")}, 3)
            .RawSection(4, {Playlist("Album list member").Build()})
            .Playlists({Playlist("iPod").Master().Items({1}), Playlist("Mix")}, 2)
            .Build();
    dbtest::TempDb file(db.bytes);
    // Taken before the call, so the written stamp must fall between this and a reading taken
    // afterwards.
    const quint32 earliest = tldb::MacTimeNow();
    tledit::NewPlaylistResult result;

    ASSERT_TRUE(tledit::AppendNewPlaylist(file.path(), result).ok);

    EXPECT_EQ(result.name, "NewiPod0");
    EXPECT_EQ(result.sectionsWritten, 2);
    const QByteArray after = file.ReadBack();
    ASSERT_EQ(after.size(), db.bytes.size() + 2 * 812);
    const qint64 end3 = db.sectionStarts[2];    // section 3 ends where the album list starts
    // The copy inserted into section 3 shifts section 2's end by 812 past the old file length.
    const qint64 end2 = db.bytes.size() + 812;  // section 2 is the last one
    for (const qint64 at : {end3, end2}) {
        const quint32 stamp = ExpectNewPlaylist(after, at, "NewiPod0");
        EXPECT_GE(stamp, earliest);
        EXPECT_LE(stamp, tldb::MacTimeNow());
    }
    // Everything else: the old bytes, with counts and sizes raised.
    QByteArray expected = db.bytes;
    // sectionStarts[1] and [3] are the type 3 and type 2 sections; each grows by 812, and its
    // playlist count goes from 2 to 3.
    for (const qint64 section : {db.sectionStarts[1], db.sectionStarts[3]}) {
        edittest::Put32(expected, section + 8, U32(expected, section + 8) + 812);
        edittest::Put32(expected, section + 96 + 8, 3);
    }
    edittest::Put32(expected, 8, quint32(after.size()));
    // Inserts at the later offset first, so end3 still points to the same place for the second
    // insertion.
    expected.insert(db.bytes.size(), after.mid(end2, 812));
    expected.insert(end3, after.mid(end3, 812));
    EXPECT_EQ(after, expected);
    EXPECT_EQ(edittest::Problems(after), QStringList());
}

// Titles from both sections count: newipod0, NEWIPOD1 and NewiPod2 block 0 to 2, which leaves
// NewiPod3.
TEST(AppendNewPlaylist, NameAvoidsTitlesOfEitherSection) {
    const QByteArray before = DbImageBuilder()
                                  .Tracks({Track(1)})
                                  .Playlists({Playlist("newipod0"), Playlist("NewiPod2")}, 3)
                                  .Playlists({Playlist("NEWIPOD1")}, 2)
                                  .Build()
                                  .bytes;
    dbtest::TempDb file(before);
    tledit::NewPlaylistResult result;
    ASSERT_TRUE(tledit::AppendNewPlaylist(file.path(), result).ok);
    EXPECT_EQ(result.name, "NewiPod3");
}

// In one image there is no track section, and in the other the playlists come before it; in both,
// nothing is written and the stamp stays unchanged.
TEST(AppendNewPlaylist, WritesNothingWithoutATrackSectionOrPlaylistsAfterIt) {
    const QByteArray noTracks =
        DbImageBuilder().Playlists({Playlist("iPod").Master()}, 2).Build().bytes;
    const QByteArray tracksLast =
        DbImageBuilder().Playlists({Playlist("iPod").Master()}, 2).Tracks({Track(1)}).Build().bytes;
    for (const QByteArray& before : {noTracks, tracksLast}) {
        dbtest::TempDb file(before);
        const edittest::FileStamp stamp = edittest::StampOf(file.path());
        tledit::NewPlaylistResult result;
        ASSERT_TRUE(tledit::AppendNewPlaylist(file.path(), result).ok);
        EXPECT_EQ(result.sectionsWritten, 0);
        EXPECT_EQ(file.ReadBack(), before);
        EXPECT_EQ(edittest::StampOf(file.path()), stamp);
    }
}

}  // namespace

// Deleting and adding tracks on databases written by other programs: the
// result passes the check, every index lists the track list exactly, and the
// sections no track writer edits stay byte for byte. Skips without the
// folder of real databases (TRACKLARK_REAL_FIXTURES).
#include "db/ChunkTree.h"
#include "db/DbCheck.h"
#include "db/DbEditBuffer.h"
#include "db/DbFileAccess.h"
#include "edit/AddTracks.h"
#include "edit/DeleteSongs.h"
#include "edit/LibraryIndex.h"
#include "edit/WritableDatabase.h"
#include "tests/support/NewSongs.h"
#include "tests/support/UntouchedSections.h"

#include <QDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

namespace {

// Returns an empty path when the variable is unset or the file is missing, which makes the calling
// test skip.
QString RealFixture(const char* name) {
    const QByteArray folder = qgetenv("TRACKLARK_REAL_FIXTURES");
    if (folder.isEmpty()) return QString();
    const QString path = QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name));
    return QFile::exists(path) ? path : QString();
}

// Every index chunk of every master lists 0 .. n-1 once; every letter table
// covers its index without gaps. Returns the number of index chunks seen.
int ExpectIndexesListTheTracks(const QByteArray& bytes) {
    // Counts the index chunks (type 52) found in master playlists.
    int indexes = 0;
    const tldb::ByteView view(bytes);
    const std::vector<tldb::SectionRef> sections = tldb::ListSections(view);
    const auto trackSection = tldb::FindTrackSection(sections);
    if (!trackSection) {
        ADD_FAILURE() << "no track section";
        return 0;
    }
    const quint32 tracks = quint32(tldb::ListTracks(view, *trackSection).size());
    std::vector<quint32> all(tracks);
    // Index entries are track-list positions, so each index must be a permutation of 0 .. n-1.
    std::iota(all.begin(), all.end(), 0u);
    for (const tldb::SectionRef& section : sections) {
        // Only sections of types 2 and 3 hold playlists with indexes.
        if (section.type != 2 && section.type != 3) continue;
        for (const tldb::PlaylistRef& playlist : tldb::ListPlaylists(view, section)) {
            if (playlist.masterFlag != 1) continue;
            for (const tldb::DataChunkRef& chunk : tldb::ListDataChunks(view, playlist)) {
                if (chunk.dataType == 52) {
                    ++indexes;
                    // The entry count sits at offset 28 and the entries start at offset 72, four
                    // bytes each.
                    const quint32 count = view.U32(chunk.start + 28);
                    EXPECT_EQ(count, tracks);
                    // When the size does not match the count, the entries are not read, so the
                    // walk never goes past the chunk.
                    if (chunk.totalSize != 72 + 4 * count) {
                        ADD_FAILURE() << "index chunk of " << chunk.totalSize << " bytes for "
                                      << count << " entries";
                        continue;
                    }
                    std::vector<quint32> entries;
                    for (quint32 i = 0; i < count; ++i)
                        entries.push_back(view.U32(chunk.start + 72 + 4 * i));
                    // Sorting checks only that each position appears once, whatever the sort order
                    // of the index.
                    std::sort(entries.begin(), entries.end());
                    EXPECT_EQ(entries, all);
                } else if (chunk.dataType == 53) {
                    // The run count sits at offset 28. Each 12-byte run holds its start at offset
                    // 44 + 12i and its length at offset 48 + 12i.
                    const quint32 runs = view.U32(chunk.start + 28);
                    if (chunk.totalSize != 40 + 12 * runs) {
                        ADD_FAILURE() << "letter table of " << chunk.totalSize << " bytes for "
                                      << runs << " runs";
                        continue;
                    }
                    quint32 next = 0;
                    for (quint32 i = 0; i < runs; ++i) {
                        // Each run must start where the previous one ended. For example, runs of 3
                        // and 5 start at 0 and 3, and their lengths sum to 8, which must equal the
                        // track count.
                        EXPECT_EQ(view.U32(chunk.start + 44 + 12 * i), next);
                        next += view.U32(chunk.start + 48 + 12 * i);
                    }
                    EXPECT_EQ(next, tracks);
                }
            }
        }
    }
    // Returns the number of index chunks seen, so a caller can check that the expected indexes
    // exist.
    return indexes;
}

// Shadows dbtest::NewSong inside this file and adds a fixed artist and location to the title.
tledit::NewTrackFacts NewSong(const QString& title) {
    return dbtest::NewSong(title)
        .Artist(QStringLiteral("The New Band"))
        .Location(QStringLiteral(":iPod_Control:Music:F03:QQQQ.mp3"));
}

// The parameter is a fixture file name, looked up in the fixtures folder.
class RealDatabases : public ::testing::TestWithParam<const char*> {};

TEST_P(RealDatabases, DeleteThenAddKeepsTheDatabaseSound) {
    const QString path = RealFixture(GetParam());
    if (path.isEmpty()) GTEST_SKIP() << "no real databases (TRACKLARK_REAL_FIXTURES)";
    const QByteArray original = tldb::ReadDbFile(path);
    // Only fixtures without a checksum are used, and each must pass the check before it is edited.
    ASSERT_FALSE(tledit::HasChecksum(tldb::ByteView(original)));
    ASSERT_TRUE(tldb::CheckDatabase(tldb::ByteView(original)).empty());

    tldb::DbEditBuffer buffer(original, QStringLiteral("unused"));
    const std::vector<tldb::TrackRef> tracks =
        tldb::ListTracks(buffer.View(), *tldb::FindTrackSection(tldb::ListSections(buffer.View())));
    ASSERT_GE(tracks.size(), 2u);
    // Removes the first and the last track in the track list.
    const tledit::SongDeletionSummary deleted =
        tledit::DeleteSongsIn(buffer, {tracks.front().trackId, tracks.back().trackId}, {});
    EXPECT_EQ(deleted.tracksRemoved, 2u);
    EXPECT_GE(deleted.itemsRemoved, 2u);  // at least from the master playlist
    // The non-ASCII title "Älg" goes through the collation when the indexes are rebuilt. The clock
    // always returns 1.
    const std::vector<quint32> ids =
        tledit::AddTracksIn(buffer, {NewSong("Zebra"), NewSong(QString::fromUtf8("Älg"))},
                            QString(), [] { return 1u; });
    EXPECT_EQ(ids.size(), 2u);

    // Reports each problem with its offset.
    for (const tldb::DbProblem& problem : tldb::CheckDatabase(buffer.View())) {
        ADD_FAILURE() << problem.offset << ": " << problem.message.toStdString();
    }
    ExpectIndexesListTheTracks(buffer.Bytes());
    // Sections that the track writers do not edit must be identical byte for byte.
    EXPECT_EQ(dbtest::UntouchedSections(buffer.Bytes()), dbtest::UntouchedSections(original));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RealDatabases,
                         ::testing::Values("gtkpod-podcasts-23tracks.itdb",
                                           "other-tool-5375tracks.itdb",
                                           "itunes-win-order41325.itdb"));

TEST(RealDatabasesIndex, TheGtkpodIndexesAreRebuiltAsTheyWere) {
    // libgpod wrote this file; rebuilding without any change must only reorder
    // where our collation differs from libgpod's code-point order.
    const QString path = RealFixture("gtkpod-podcasts-23tracks.itdb");
    if (path.isEmpty()) GTEST_SKIP() << "no real databases (TRACKLARK_REAL_FIXTURES)";
    const QByteArray original = tldb::ReadDbFile(path);
    tldb::DbEditBuffer buffer(original, QStringLiteral("unused"));
    // Rebuilds the indexes with no other change to the database.
    tledit::RebuildLibraryIndexes(buffer, QLocale(QLocale::English, QLocale::UnitedStates));
    // Same size, so the rebuild reuses the same chunks with the same sizes and only changes the
    // order of entries.
    EXPECT_EQ(buffer.Size(), original.size());                  // same chunks, same sizes
    EXPECT_EQ(ExpectIndexesListTheTracks(buffer.Bytes()), 10);  // five in each of the two masters
}

}  // namespace

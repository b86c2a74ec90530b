// The library index after deleted tracks: filtered in its own order, or
// rebuilt in full when it does not list the old track list exactly.
#include "db/ChunkTree.h"
#include "db/DbCheck.h"
#include "db/DbEditBuffer.h"
#include "edit/DeleteSongs.h"
#include "edit/LibraryIndex.h"
#include "tests/support/DbImageBuilder.h"

#include <QtEndian>

#include <map>

#include <gtest/gtest.h>

using namespace dbtest;

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// Titles Beta, apple, Cat, dog (ids 1-4) and a master with the given title index.
QByteArray Library(std::initializer_list<quint32> ids, const std::vector<quint32>& entries,
                   const std::vector<LetterRun>& runs) {
    const std::map<quint32, QString> titles = {{1, "Beta"}, {2, "apple"}, {3, "Cat"}, {4, "dog"}};
    std::vector<Track> tracks;
    for (quint32 id : ids)
        tracks.push_back(Track(id).Title(titles.at(id)));
    Playlist master =
        Playlist("iPod").Master().Chunk(IndexChunk(3, entries)).Chunk(LetterTableChunk(3, runs));
    master.Items(std::vector<quint32>(ids));
    return DbImageBuilder().Tracks(tracks).Playlists({master}).Build().bytes;
}

QByteArray MasterIndexChunks(const QByteArray& bytes) {
    const tldb::ByteView view(bytes);
    const tldb::PlaylistRef master = tldb::ListPlaylists(view, tldb::ListSections(view)[1])[0];
    const std::vector<tldb::DataChunkRef> chunks = tldb::ListDataChunks(view, master);
    return bytes.mid(chunks[1].start, chunks.back().End() - chunks[1].start);
}

QByteArray DeleteWhole(const QByteArray& bytes, const std::vector<quint32>& ids) {
    tldb::DbEditBuffer buffer(bytes, QStringLiteral("unused"));
    tledit::DeleteSongsIn(buffer, ids, {}, kEnglish);
    EXPECT_TRUE(tldb::CheckDatabase(buffer.View()).empty());
    return buffer.Bytes();
}

TEST(LibraryIndexRemoval, AnIndexInAnotherWritersOrderKeepsThatOrder) {
    // libgpod's code-point order: Beta, Cat, apple, dog. Cat goes: Beta, apple, dog.
    const QByteArray before = Library({1, 2, 3, 4}, {0, 2, 1, 3},
                                      {{u'B', 0, 1}, {u'C', 1, 1}, {u'A', 2, 1}, {u'D', 3, 1}});
    const QByteArray after = DeleteWhole(before, {3});
    const QByteArray expected =
        Library({1, 2, 4}, {0, 1, 2}, {{u'B', 0, 1}, {u'A', 1, 1}, {u'D', 2, 1}});
    EXPECT_EQ(MasterIndexChunks(after), MasterIndexChunks(expected));
}

TEST(LibraryIndexRemoval, RunsOfOneLetterMergeWhenWhatSeparatedThemGoes) {
    // Pretend Beta and apple share a letter run with Cat between: C goes, B B merge.
    const QByteArray sameLetters = Library(
        {1, 2, 3, 4}, {0, 2, 1, 3}, {{u'B', 0, 1}, {u'C', 1, 1}, {u'B', 2, 1}, {u'D', 3, 1}});
    const QByteArray after = DeleteWhole(sameLetters, {3});
    const QByteArray expected = Library({1, 2, 4}, {0, 1, 2}, {{u'B', 0, 2}, {u'D', 2, 1}});
    EXPECT_EQ(MasterIndexChunks(after), MasterIndexChunks(expected));
}

TEST(LibraryIndexRemoval, AnIndexThatDoesNotListTheTracksIsRebuiltInFull) {
    // Stale: three entries for four tracks. Rebuilt in our order: apple, Beta, dog.
    const QByteArray stale = Library({1, 2, 3, 4}, {0, 1, 2}, {{u'B', 0, 3}});
    const QByteArray expected =
        Library({1, 2, 4}, {1, 0, 2}, {{u'A', 0, 1}, {u'B', 1, 1}, {u'D', 2, 1}});
    EXPECT_EQ(MasterIndexChunks(DeleteWhole(stale, {3})), MasterIndexChunks(expected));
    // A letter table that does not cover its index: the same.
    const QByteArray badLetters = Library({1, 2, 3, 4}, {0, 2, 1, 3}, {{u'B', 0, 1}, {u'C', 2, 1}});
    EXPECT_EQ(MasterIndexChunks(DeleteWhole(badLetters, {3})), MasterIndexChunks(expected));
}

TEST(LibraryIndexRemoval, FilteringOurOwnIndexEqualsRebuildingIt) {
    const QByteArray built = [] {
        tldb::DbEditBuffer buffer(Library({1, 2, 3, 4}, {}, {}), QStringLiteral("unused"));
        tledit::RebuildLibraryIndexes(buffer, kEnglish);
        return buffer.Bytes();
    }();
    for (const std::vector<quint32>& ids : {std::vector<quint32>{1}, {2, 4}, {1, 2, 3}}) {
        tldb::DbEditBuffer buffer(DeleteWhole(built, ids), QStringLiteral("unused"));
        tledit::RebuildLibraryIndexes(buffer, kEnglish);
        EXPECT_FALSE(buffer.IsModified()) << ids.size();
    }
}

}  // namespace

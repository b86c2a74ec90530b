// The empty device database and `init`'s creation of it on a folder.
#include "edit/EmptyDatabase.h"

#include "db/CatalogueReaders.h"
#include "db/ChunkTree.h"
#include "tests/edit/EditTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using edittest::U32;

TEST(EmptyDatabase, HasTracksThenSections3And2EachWithOnlyTheMaster) {
    const QByteArray bytes =
        tledit::BuildEmptyDatabase("My iPod", 3'000'000'000u, 0x1122334455667788ull);

    EXPECT_EQ(edittest::Problems(bytes), QStringList());
    EXPECT_EQ(bytes.left(4), QByteArray("mhbd"));
    EXPECT_EQ(U32(bytes, 4), 104u);
    EXPECT_EQ(U32(bytes, 8), quint32(bytes.size()));
    EXPECT_EQ(U32(bytes, 20), 3u);
    EXPECT_EQ(U32(bytes, 24), 0x55667788u);
    EXPECT_EQ(bytes.mid(0x30, 2), QByteArray(2, '\0')) << "no checksum";
    const tldb::ByteView view(bytes);
    const std::vector<tldb::SectionRef> sections = tldb::ListSections(view);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].type, 1u);
    EXPECT_EQ(tldb::ReadSectionList(view, sections[0]).count, 0u);
    for (const tldb::SectionRef& section : {sections[1], sections[2]}) {
        const std::vector<tldb::PlaylistRef> playlists = tldb::ListPlaylists(view, section);
        ASSERT_EQ(playlists.size(), 1u);
        EXPECT_EQ(playlists[0].masterFlag, 1);
        EXPECT_EQ(playlists[0].itemCount, 0u);
        EXPECT_EQ(tldb::ReadPlaylistTitle(view, playlists[0]), QString("My iPod"));
    }
    EXPECT_EQ(sections[1].type, 3u);
    EXPECT_EQ(sections[2].type, 2u);
    const tldb::PlaylistTitles titles = tldb::ReadPlaylistTitlesFrom(view);
    EXPECT_EQ(titles.all, QStringList{"My iPod"});
    EXPECT_TRUE(titles.ordinary.isEmpty());
}

TEST(InitDeviceDatabase, CreatesTheDatabaseAndFortyMusicFolders) {
    QTemporaryDir root;
    tledit::InitResult result;
    ASSERT_TRUE(tledit::InitDeviceDatabase(root.path(), "iPod", result).ok);
    EXPECT_EQ(result.dbFile, root.filePath("iPod_Control/iTunes/iTunesDB"));
    EXPECT_EQ(result.foldersCreated, 40);
    EXPECT_TRUE(QDir(root.filePath("iPod_Control/Music/F00")).exists());
    EXPECT_TRUE(QDir(root.filePath("iPod_Control/Music/F39")).exists());
    EXPECT_FALSE(QDir(root.filePath("iPod_Control/Music/F40")).exists());
    QFile file(result.dbFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(edittest::Problems(file.readAll()), QStringList());
}

TEST(InitDeviceDatabase, UsesFoldersInAnyLetterCaseAndRefusesAnExistingDatabase) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("IPOD_CONTROL/ITUNES"));
    ASSERT_TRUE(QDir(root.path()).mkpath("IPOD_CONTROL/MUSIC/f03"));
    tledit::InitResult result;
    ASSERT_TRUE(tledit::InitDeviceDatabase(root.path(), "iPod", result).ok);
    EXPECT_EQ(result.dbFile, root.filePath("IPOD_CONTROL/ITUNES/iTunesDB"));
    EXPECT_EQ(result.foldersCreated, 39);
    EXPECT_FALSE(QDir(root.filePath("iPod_Control")).exists()) << "no second control folder";

    // Any spelling of an existing database is refused and kept.
    QFile::rename(result.dbFile, root.filePath("IPOD_CONTROL/ITUNES/ITUNESDB"));
    QFile existing(root.filePath("IPOD_CONTROL/ITUNES/ITUNESDB"));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    const QByteArray kept = existing.readAll();
    existing.close();
    const tldb::DbStatus refused = tledit::InitDeviceDatabase(root.path(), "iPod", result);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.kind, tldb::DbErrorKind::InvalidArgument);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), kept);
    EXPECT_FALSE(QFile::exists(root.filePath("IPOD_CONTROL/ITUNES/iTunesDB")));
}

TEST(InitDeviceDatabase, RefusesAnEmptyOrOverlongNameAndAMissingFolder) {
    QTemporaryDir root;
    tledit::InitResult result;
    EXPECT_EQ(tledit::InitDeviceDatabase(root.path(), "", result).kind,
              tldb::DbErrorKind::InvalidArgument);
    EXPECT_EQ(tledit::InitDeviceDatabase(root.path(), QString(256, 'n'), result).kind,
              tldb::DbErrorKind::InvalidArgument);
    EXPECT_FALSE(tledit::InitDeviceDatabase(root.filePath("missing"), "iPod", result).ok);
    EXPECT_TRUE(QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

}  // namespace

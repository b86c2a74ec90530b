// Deleting songs with their music files: a file goes only once the rewrite
// that removed its song is committed, and only when its location names a
// file inside the device.
#include "db/AtomicFileWrite.h"
#include "db/ChunkTree.h"
#include "edit/DeleteSongFiles.h"
#include "tests/support/DbImageBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace dbtest;
using tledit::SongFileKept;

namespace {

// A deletion view whose first field is false, unlike the playlist view {true, "Mix"} used below,
// so the songs leave the whole database.
const tledit::SongDeletionView kWholeDatabase{false, QString()};

bool MakeFile(const QString& path) {
    QFile file(path);
    // Writes the four bytes "song", which the checks below read back to prove a file was left
    // untouched.
    return file.open(QIODevice::WriteOnly) && file.write("song") == 4;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts the tracks listed in the first section that ListSections finds in the image.
std::size_t TrackCount(const QByteArray& bytes) {
    const tldb::ByteView view(bytes);
    return tldb::ListTracks(view, tldb::ListSections(view)[0]).size();
}

class DeleteSongFilesTest : public ::testing::Test {
protected:
    // Builds a device tree so each refusal reason in the tests below has something to act on. It
    // holds ordinary files, links leading in and out, a folder posing as a song and a read-only
    // file.
    void SetUp() override {
        ASSERT_TRUE(device_.isValid() && outside_.isValid());
        ASSERT_TRUE(QDir(Root()).mkpath("iPod_Control/iTunes"));
        // mkpath makes FOLD.mp3 a folder, so a location naming it is refused as NotAFile.
        ASSERT_TRUE(QDir(Root()).mkpath("iPod_Control/Music/F01/FOLD.mp3"));
        for (const char* name : {"ABCD.mp3", "KEEP.mp3", "EFGH.m4a"})
            ASSERT_TRUE(MakeFile(Music(name)));
        ASSERT_TRUE(MakeFile(Secret()));
        // LINK.mp3 resolves to a file in the outside temporary folder, while INLK.mp3 resolves to
        // KEEP.mp3 inside the device.
        ASSERT_TRUE(QFile::link(Secret(), Music("LINK.mp3")));           // leads outside
        ASSERT_TRUE(QFile::link(Music("KEEP.mp3"), Music("INLK.mp3")));  // stays inside
        // F02 is a link to the outside folder, so ":iPod_Control:Music:F02:secret.mp3" reaches the
        // outside file without any ".." in its location.
        ASSERT_TRUE(QFile::link(outside_.path(), Root() + "/iPod_Control/Music/F02"));
        // Files of the device that no song's location may take away.
        ASSERT_TRUE(MakeFile(Root() + "/notes.mp3"));
        // The database file is not written yet, so DBLK.mp3 is a dangling link until WriteDb runs.
        // After that it leads to a device file outside the music folder.
        ASSERT_TRUE(QFile::link(Db(), Music("DBLK.mp3")));
        // FAT's read-only attribute: no write bits.
        ASSERT_TRUE(MakeFile(Music("ROFF.mp3")));
        // Owner-read only, yet the test expects such a file to be deleted anyway.
        ASSERT_TRUE(QFile::setPermissions(Music("ROFF.mp3"), QFileDevice::ReadOwner));
    }

    QString Root() const { return device_.path(); }
    QString Db() const { return Root() + "/iPod_Control/iTunes/iTunesDB"; }
    QString Music(const QString& name) const { return Root() + "/iPod_Control/Music/F01/" + name; }
    QString Secret() const { return outside_.filePath("secret.mp3"); }

    // One track per location, ids from 1, all in the master playlist.
    QByteArray Library(const QStringList& locations) const {
        std::vector<Track> tracks;
        std::vector<quint32> ids;
        for (int i = 0; i < locations.size(); ++i) {
            tracks.push_back(Track(quint32(i + 1)).Title("t").Location(locations[i]));
            ids.push_back(quint32(i + 1));
        }
        // Both the master playlist and Mix hold every id, so a whole-database deletion must strip
        // their items too.
        return DbImageBuilder()
            .Tracks(tracks)
            .Playlists({Playlist("iPod").Master().Items(ids), Playlist("Mix").Items(ids)})
            .Build()
            .bytes;
    }

    void WriteDb(const QByteArray& bytes) const {
        QFile file(Db());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir outside_;
    QTemporaryDir device_;
};

// Every location of the table names a song that leaves the database; only
// the files inside the device go, and nothing outside it is touched.
TEST_F(DeleteSongFilesTest, RemovesOnlyFilesInsideTheDevice) {
    // The outside file's path relative to the root climbs with ".." parts. In colon form it must
    // be refused as a bad location.
    QString relativeOut = QDir(Root()).relativeFilePath(Secret());
    relativeOut.replace('/', ':');
    enum class Outcome { Deleted, Missing, Refused };
    // Cases are listed in the order their songs get ids. The last one turns the absolute outside
    // path into colon parts, which are read below the device root and name nothing there, so it
    // counts as missing, not refused.
    const struct {
        QString location;
        Outcome outcome;
        SongFileKept reason;  // of a refusal
    } cases[] = {
        {":iPod_Control:Music:F01:ABCD.mp3", Outcome::Deleted, {}},
        {":IPOD_CONTROL:music:f01:efgh.M4A", Outcome::Deleted, {}},  // any letter case
        {":iPod_Control:Music:F01:ROFF.mp3", Outcome::Deleted, {}},  // read-only file
        {":iPod_Control:Music:F01:INLK.mp3", Outcome::Deleted, {}},  // the link, not its target
        {":iPod_Control:Music:F01:GONE.mp3", Outcome::Missing, {}},
        {":iPod_Control:Music:F01:LINK.mp3", Outcome::Refused, SongFileKept::OutsideDevice},
        {":iPod_Control:Music:F02:secret.mp3", Outcome::Refused, SongFileKept::OutsideDevice},
        {":iPod_Control:Music:F01:FOLD.mp3", Outcome::Refused, SongFileKept::NotAFile},
        {":iPod_Control:Music:..:..:..:secret.mp3", Outcome::Refused, SongFileKept::BadLocation},
        {":" + relativeOut, Outcome::Refused, SongFileKept::BadLocation},
        {":iPod_Control:Music:F01:../../../secret.mp3", Outcome::Refused,
         SongFileKept::BadLocation},
        {Secret(), Outcome::Refused, SongFileKept::BadLocation},  // absolute path
        {":iPod_Control:iTunes:iTunesDB", Outcome::Refused, SongFileKept::OutsideMusicFolder},
        {":notes.mp3", Outcome::Refused, SongFileKept::OutsideMusicFolder},
        {":iPod_Control:Music:F01:DBLK.mp3", Outcome::Refused, SongFileKept::OutsideMusicFolder},
        {":" + Secret().mid(1).replace('/', ':'),
         Outcome::Missing,
         {}},  // looked up below the root
    };
    QStringList locations;
    for (const auto& c : cases)
        locations.append(c.location);
    WriteDb(Library(locations));
    QStringList ids;
    for (int i = 1; i <= locations.size(); ++i)
        ids.append(QString::number(i));

    tledit::SongsAndFilesDeletion result;
    // Every song is asked for, by ids 1 up to the number of cases.
    ASSERT_TRUE(tledit::DeleteSongsAndFiles(Db(), Root(), ids, kWholeDatabase, &result));
    // Even songs whose file was refused leave the database.
    EXPECT_EQ(TrackCount(ReadAll(Db())), 0u);  // refused files still leave the database

    int deleted = 0, missing = 0;
    std::vector<tledit::SongFileNotDeleted> refused;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        if (c.outcome == Outcome::Deleted) ++deleted;
        if (c.outcome == Outcome::Missing) ++missing;
        // Refusals are expected in table order. Only location and reason are compared, so the
        // third field stays empty.
        if (c.outcome == Outcome::Refused) refused.push_back({c.location, c.reason, {}});
    }
    EXPECT_EQ(result.files.deleted, deleted);
    EXPECT_EQ(result.files.missing, missing);
    ASSERT_EQ(result.files.notDeleted.size(), refused.size());
    for (std::size_t i = 0; i < refused.size(); ++i) {
        EXPECT_EQ(result.files.notDeleted[i].location, refused[i].location);
        EXPECT_EQ(result.files.notDeleted[i].reason, refused[i].reason);
    }
    // exists() follows a link and reports false for a dangling one, so isSymLink is checked too.
    // This proves INLK.mp3 itself is gone, while KEEP.mp3, its target, stays.
    for (const char* gone : {"ABCD.mp3", "EFGH.m4a", "ROFF.mp3", "INLK.mp3"})
        EXPECT_FALSE(QFileInfo(Music(gone)).exists() || QFileInfo(Music(gone)).isSymLink()) << gone;
    EXPECT_EQ(ReadAll(Secret()), "song");
    EXPECT_EQ(ReadAll(Music("KEEP.mp3")), "song");
    EXPECT_EQ(ReadAll(Root() + "/notes.mp3"), "song");
    // Refused links are left in place, and FOLD.mp3 is still a folder.
    EXPECT_TRUE(QFileInfo(Music("DBLK.mp3")).isSymLink());
    EXPECT_TRUE(QFileInfo(Music("LINK.mp3")).isSymLink());
    EXPECT_TRUE(QFileInfo(Music("FOLD.mp3")).isDir());
}

TEST_F(DeleteSongFilesTest, AFailingCommitDeletesNoFile) {
    const QByteArray db = Library({":iPod_Control:Music:F01:ABCD.mp3"});
    WriteDb(db);
    tledit::SongsAndFilesDeletion result;
    {
        // While this object lives, the commit fails at its rename step. The database must then
        // keep its old bytes and no file may be deleted.
        const tldb::ScopedCommitFailure failure(tldb::CommitStep::Rename);
        EXPECT_FALSE(tledit::DeleteSongsAndFiles(Db(), Root(), {"1"}, kWholeDatabase, &result));
    }
    EXPECT_EQ(ReadAll(Db()), db);
    EXPECT_TRUE(QFileInfo::exists(Music("ABCD.mp3")));
    EXPECT_EQ(result.files.deleted, 0);
    EXPECT_TRUE(result.songs.removedLocations.isEmpty());

    // Once the failure is out of scope, the same request commits and only then removes the file.
    // The same result object is filled again.
    ASSERT_TRUE(tledit::DeleteSongsAndFiles(Db(), Root(), {"1"}, kWholeDatabase, &result));
    EXPECT_FALSE(QFileInfo::exists(Music("ABCD.mp3")));
    EXPECT_EQ(result.files.deleted, 1);
}

// A file that a song staying in the library also names stays; a playlist
// view, and a request without a device root, delete no file at all.
TEST_F(DeleteSongFilesTest, FilesStillNamedOrNotAskedForStay) {
    // Tracks 1 and 2 name the same file in different letter case. Removing track 1 keeps the file,
    // because track 2 stays and still names it.
    WriteDb(Library({":iPod_Control:Music:F01:ABCD.mp3", ":ipod_control:music:f01:abcd.mp3",
                     ":iPod_Control:Music:F01:KEEP.mp3"}));
    tledit::SongsAndFilesDeletion result;
    ASSERT_TRUE(tledit::DeleteSongsAndFiles(Db(), Root(), {"1"}, kWholeDatabase, &result));
    EXPECT_EQ(result.songs.tracksRemoved, 1u);
    EXPECT_EQ(result.files.deleted + result.files.missing, 0);
    EXPECT_TRUE(result.files.notDeleted.empty());
    EXPECT_TRUE(QFileInfo::exists(Music("ABCD.mp3")));

    // The playlist view removes the item from Mix only, so the track and its file remain.
    ASSERT_TRUE(tledit::DeleteSongsAndFiles(Db(), Root(), {"3"}, {true, "Mix"}, &result));
    EXPECT_EQ(result.songs.itemsRemoved, 1u);
    EXPECT_TRUE(QFileInfo::exists(Music("KEEP.mp3")));
    // Without a device root the song still leaves and its location is reported in
    // removedLocations, but no file is deleted.
    ASSERT_TRUE(tledit::DeleteSongsAndFiles(Db(), QString(), {"3"}, kWholeDatabase, &result));
    EXPECT_EQ(result.songs.tracksRemoved, 1u);
    EXPECT_EQ(result.songs.removedLocations, QStringList{":iPod_Control:Music:F01:KEEP.mp3"});
    EXPECT_EQ(result.files.deleted, 0);
    EXPECT_TRUE(QFileInfo::exists(Music("KEEP.mp3")));
}

// The file system's refusal is reported with its reason (root may remove
// anything from a locked folder, so only an ordinary user sees it).
TEST_F(DeleteSongFilesTest, ARefusedRemovalIsReported) {
    // Root can remove entries from a folder without write permission, so the refusal could not be
    // observed.
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    const QString folder = Root() + "/iPod_Control/Music/F01";
    // Read and search only: the files in F01 can be opened but not unlinked.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // DeleteSongFiles runs on its own here, with no database, taking only the root and the
    // locations to remove.
    const tledit::SongFilesDeletion result =
        tledit::DeleteSongFiles(Root(), {":iPod_Control:Music:F01:ABCD.mp3"});
    // Write permission is restored before any ASSERT can return, so the temporary folder can still
    // be removed.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(result.notDeleted.size(), 1u);
    EXPECT_EQ(result.notDeleted[0].reason, SongFileKept::RemovalFailed);
    // why carries the file system's own text for the refusal.
    EXPECT_FALSE(result.notDeleted[0].why.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Music("ABCD.mp3")));
}

}  // namespace

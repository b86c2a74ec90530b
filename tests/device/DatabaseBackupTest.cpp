/*
 * Checks copying the device database to its backup file and restoring it, in a temporary folder
 * laid out like a device. The fixture derives the database and backup paths from dir_, so each
 * test starts from an empty folder. The cases cover overwriting a longer old backup, a copy
 * spanning several read slices, names in another letter case, a missing source, and an injected
 * failure at each commit step, after which both files and the folder listing must be unchanged.
 */
#include "device/DatabaseBackup.h"
#include "device/DeviceFiles.h"

#include "DeviceTestFiles.h"
#include "db/AtomicFileWrite.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using device::BackupDatabase;
using device::RestoreDatabase;

namespace {

// Both share the same eight header bytes and differ after them, so a comparison tells which one a
// file holds; the lengths are given because the header contains zero bytes.
const QByteArray database("mhbd\x68\x00\x00\x00 the database as edited", 33);
const QByteArray backup("mhbd\x68\x00\x00\x00 as it was backed up earlier", 37);

class DatabaseBackup : public ::testing::Test {
protected:
    QString root() const { return dir_.path(); }
    QString folder() const { return root() + "/iPod_Control/iTunes"; }
    QString databaseFile() const { return folder() + "/iTunesDB"; }
    QString backupFile() const { return folder() + "/iTunesDB.bak"; }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir dir_;
};

TEST_F(DatabaseBackup, BackupOverwritesTheOldBackupAndRestoreBringsItBack) {
    // The device database holds the backup bytes, so after both backup and restore every file must
    // hold those same bytes.
    devicetest::MakeDevice(root(), "iPod_Control/iTunes", "iTunesDB", backup);
    // The stale backup is longer, so a copy that did not truncate would leave its tail behind.
    devicetest::WriteFile(backupFile(), "an older backup, longer than the database is");

    ASSERT_TRUE(BackupDatabase(root()));
    EXPECT_EQ(devicetest::ReadFile(backupFile()), backup);
    // A second backup over an identical file still succeeds and keeps the content whole.
    EXPECT_TRUE(BackupDatabase(root()));  // twice in a row: still complete
    EXPECT_EQ(devicetest::ReadFile(backupFile()), backup);

    devicetest::WriteFile(databaseFile(), database);  // an edit after the backup
    // Restore copies the backup over the edited database and keeps the backup file.
    ASSERT_TRUE(RestoreDatabase(root()));
    EXPECT_EQ(devicetest::ReadFile(databaseFile()), backup);
    EXPECT_EQ(devicetest::ReadFile(backupFile()), backup);
    // No temporary file may remain beside the two.
    EXPECT_EQ(devicetest::FolderEntries(folder()), (QStringList{"iTunesDB", "iTunesDB.bak"}));
}

// The copy reads in slices of a megabyte: one that ends in a partial slice
// arrives whole and in order.
TEST_F(DatabaseBackup, DatabaseOfSeveralReadSlicesIsCopiedByteForByte) {
    QByteArray large;
    // Appends comma-separated numbers until at least (5 << 19) + 7 = 2,621,447 bytes: two whole
    // 1,048,576-byte slices and a partial third of about 524,295 bytes.
    for (int i = 0; large.size() < (5 << 19) + 7; ++i)
        large += QByteArray::number(i) + ',';
    devicetest::MakeDevice(root(), "iPod_Control/iTunes", "iTunesDB", large);
    ASSERT_TRUE(BackupDatabase(root()));
    EXPECT_EQ(devicetest::ReadFile(backupFile()), large);
}

TEST_F(DatabaseBackup, NamesInOtherLetterCaseAreTheSameFiles) {
    // Every path element is upper case, so lookups must match names in any letter case.
    devicetest::MakeDevice(root(), "IPOD_CONTROL/ITUNES", "ITUNESDB", database);
    devicetest::WriteFile(root() + "/IPOD_CONTROL/ITUNES/ITUNESDB.BAK", backup);
    ASSERT_TRUE(RestoreDatabase(root()));
    // The database path comes back as spelt on disk, not in the default spelling.
    EXPECT_EQ(device::DatabaseFile(root()), root() + "/IPOD_CONTROL/ITUNES/ITUNESDB");
    EXPECT_EQ(devicetest::ReadFile(root() + "/IPOD_CONTROL/ITUNES/ITUNESDB"), backup);
    // Restore wrote into the existing upper-case files instead of adding files under the default
    // names.
    EXPECT_EQ(devicetest::FolderEntries(root() + "/IPOD_CONTROL/ITUNES"),
              (QStringList{"ITUNESDB", "ITUNESDB.BAK"}));
}

TEST_F(DatabaseBackup, RestoreWithoutBackupFailsAndLeavesTheDatabase) {
    devicetest::MakeDevice(root(), "iPod_Control/iTunes", "iTunesDB", database);
    // The status carries the error kind and a message that names the missing backup file.
    const tldb::DbStatus status = RestoreDatabase(root());
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.kind, tldb::DbErrorKind::Io);
    EXPECT_TRUE(status.message.contains("iTunesDB.bak")) << status.message.toStdString();
    EXPECT_EQ(devicetest::ReadFile(databaseFile()), database);
    // Nothing was created: the folder still holds only the database.
    EXPECT_EQ(devicetest::FolderEntries(folder()), QStringList{"iTunesDB"});
}

TEST_F(DatabaseBackup, BackupWithoutDatabaseFailsAndLeavesTheBackup) {
    // An empty database name builds the folder without a database file.
    devicetest::MakeDevice(root(), "iPod_Control/iTunes", /*dbName=*/"");
    devicetest::WriteFile(backupFile(), backup);
    // The failed backup leaves the existing backup as it was.
    EXPECT_FALSE(BackupDatabase(root()));
    EXPECT_EQ(devicetest::ReadFile(backupFile()), backup);
}

// A failure at any step of the replacement (a full or unplugged device) must
// leave the old file whole and no temporary file behind.
TEST_F(DatabaseBackup, FailureMidwayLeavesBothFilesByteForByte) {
    devicetest::MakeDevice(root(), "iPod_Control/iTunes", "iTunesDB", database);
    devicetest::WriteFile(backupFile(), backup);
    // Each pass injects a failure at one step of the atomic write; the failure object lives for
    // one pass only.
    for (const tldb::CommitStep step :
         {tldb::CommitStep::Create, tldb::CommitStep::Write, tldb::CommitStep::Flush,
          tldb::CommitStep::Sync, tldb::CommitStep::Rename}) {
        const tldb::ScopedCommitFailure failure(step);
        // Both directions run under the same failure; the checks below show neither target
        // changed.
        EXPECT_FALSE(RestoreDatabase(root())) << tldb::CommitStepName(step).toStdString();
        EXPECT_FALSE(BackupDatabase(root())) << tldb::CommitStepName(step).toStdString();
        EXPECT_EQ(devicetest::ReadFile(databaseFile()), database);
        EXPECT_EQ(devicetest::ReadFile(backupFile()), backup);
        // The listing shows the failed write's temporary file was removed.
        EXPECT_EQ(devicetest::FolderEntries(folder()), (QStringList{"iTunesDB", "iTunesDB.bak"}));
    }
}

}  // namespace

/*
 * Checks the two path helpers for a device database. DeviceDatabaseFile finds
 * iPod_Control/iTunes/iTunesDB under a root in any letter case, keeping each spelling found on
 * disk and using the usual spelling for parts that are missing. DeviceRootOfDatabaseFile returns
 * the folder two levels above a file whose parents are iPod_Control and iTunes in any case, and
 * otherwise an empty string.
 */
#include "db/DeviceDatabasePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tldb;

namespace {

TEST(DeviceDatabasePath, FindsTheDatabaseInAnyLetterCase) {
    QTemporaryDir dir;
    const QString root = dir.path();
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("IPOD_CONTROL/itunes")));
    EXPECT_EQ(DeviceDatabaseFile(root), root + QStringLiteral("/IPOD_CONTROL/itunes/iTunesDB"));
    QFile file(root + QStringLiteral("/IPOD_CONTROL/itunes/ITUNESDB"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(DeviceDatabaseFile(root), file.fileName());

    QTemporaryDir empty;
    EXPECT_EQ(DeviceDatabaseFile(empty.path()),
              empty.path() + QStringLiteral("/iPod_Control/iTunes/iTunesDB"));
}

TEST(DeviceDatabasePath, TheRootOfADatabaseFileTwoFoldersUp) {
    const struct {
        const char* file;
        const char* root;
    } cases[] = {
        {"/media/ipod/iPod_Control/iTunes/iTunesDB", "/media/ipod"},
        {"/media/ipod/IPOD_CONTROL/ITUNES/iTunesDB.copy", "/media/ipod"},
        {"/media/ipod/iTunes/iTunesDB", ""},
        {"/media/ipod/iPod_Control/Music/iTunesDB", ""},
        {"/iTunesDB", ""},
    };
    // Only the two parent folders are checked, not the file's own name, so iTunesDB.copy still has
    // a root while a Music parent gives none.
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceRootOfDatabaseFile(QString::fromLatin1(c.file)),
                  QString::fromLatin1(c.root))
            << c.file;
    }
}

}  // namespace

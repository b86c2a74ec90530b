/*
 * Compares the drive-space helpers with QStorageInfo on a temporary folder, and checks that -1
 * comes back for a folder that does not exist or for an empty path.
 */
#include "platform/DiskSpaceKludge.h"

#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DiskSpace, MeasuresTheVolumeOfAFolderLikeQStorageInfo) {
    QTemporaryDir dir;
    const QStorageInfo storage(dir.path());
    ASSERT_TRUE(storage.isValid());

    // The total must match exactly; only free space, which other programs change, gets a megabyte
    // of slack.
    EXPECT_EQ(platform::DriveTotalBytes(dir.path()), storage.bytesTotal());
    const int64_t free = platform::DriveFreeBytes(dir.path());
    EXPECT_GE(free, 0);
    EXPECT_LE(free, platform::DriveTotalBytes(dir.path()));
    // Free space moves while other programs write; a megabyte of slack.
    EXPECT_NEAR(static_cast<double>(free), static_cast<double>(storage.bytesAvailable()),
                1024.0 * 1024.0);
}

// -1 rather than 0 lets a caller tell a drive that could not be measured from a full one.
TEST(DiskSpace, GivesMinusOneWhenNothingCanBeMeasured) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing/folder"));
    EXPECT_EQ(platform::DriveFreeBytes(missing), -1);
    EXPECT_EQ(platform::DriveTotalBytes(missing), -1);
    EXPECT_EQ(platform::DriveFreeBytes(QString()), -1);
    EXPECT_EQ(platform::DriveTotalBytes(QString()), -1);
}

#include "platform/DiskSpaceKludge.h"

#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DiskSpace, MeasuresTheVolumeOfAFolderLikeQStorageInfo) {
    QTemporaryDir dir;
    const QStorageInfo storage(dir.path());
    ASSERT_TRUE(storage.isValid());

    EXPECT_EQ(DriveTotalBytes(dir.path()), storage.bytesTotal());
    const int64_t free = DriveFreeBytes(dir.path());
    EXPECT_GE(free, 0);
    EXPECT_LE(free, DriveTotalBytes(dir.path()));
    // Free space moves while other programs write; a megabyte of slack.
    EXPECT_NEAR(static_cast<double>(free), static_cast<double>(storage.bytesAvailable()),
                1024.0 * 1024.0);
}

TEST(DiskSpace, GivesMinusOneWhenNothingCanBeMeasured) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing/folder"));
    EXPECT_EQ(DriveFreeBytes(missing), -1);
    EXPECT_EQ(DriveTotalBytes(missing), -1);
    EXPECT_EQ(DriveFreeBytes(QString()), -1);
    EXPECT_EQ(DriveTotalBytes(QString()), -1);
}

/*
 * Checks the file helpers. TempDir gives an existing folder ending in a slash. CopyFileTo copies
 * byte for byte and refuses to replace an existing target when asked to keep it. Every copy,
 * whether it succeeds or fails, leaves no temporary file behind.
 */
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

TEST(TempDir, IsAnExistingFolderWithTrailingSeparator) {
    const QString folder = platform::TempDir();
    EXPECT_TRUE(folder.endsWith(u'/'));
    EXPECT_TRUE(QDir(folder).exists());
}

TEST(CopyFileTo, CopiesReplacesOrKeepsAsAsked) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    const QString target = dir.filePath(QStringLiteral("target.bin"));
    // Just over 3 MiB of a pattern that changes byte by byte, so a dropped or reordered block
    // fails the comparison, and the extra 17 bytes leave a short tail to copy.
    QByteArray big(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 31);
    write(source, big);

    // With the keep flag set and no target yet, the copy goes ahead.
    ASSERT_TRUE(platform::CopyFileTo(source, target, true));
    EXPECT_EQ(read(target), big);

    write(target, "old");
    // The flag set again, now with a target present, makes the copy fail and leaves the old bytes
    // in place.
    EXPECT_FALSE(platform::CopyFileTo(source, target, true));
    EXPECT_EQ(read(target), QByteArray("old")) << "kept when it must not be replaced";

    EXPECT_TRUE(platform::CopyFileTo(source, target, false));
    EXPECT_EQ(read(target), big);
    EXPECT_EQ(entries(dir.path()),
              (QStringList{QStringLiteral("source.bin"), QStringLiteral("target.bin")}))
        << "no temporary copy is left behind";
}

TEST(CopyFileTo, FailsWithoutLeavingAnythingForMissingSourceOrFolder) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.bin"));
    EXPECT_FALSE(platform::CopyFileTo(dir.filePath(QStringLiteral("missing")), target, false));
    EXPECT_FALSE(platform::CopyFileTo(dir.path(), target, false)) << "a folder is no file";
    // Neither failure leaves even a partial target in the folder.
    EXPECT_TRUE(entries(dir.path()).isEmpty());

    const QString source = dir.filePath(QStringLiteral("source.bin"));
    write(source, "abc");
    // A target whose folder does not exist makes the copy fail.
    EXPECT_FALSE(
        platform::CopyFileTo(source, dir.filePath(QStringLiteral("no/such/target")), false));
}

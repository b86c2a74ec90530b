/*
 * Checks the program-folder helpers. ProgramFolder is the running executable's folder with a
 * trailing slash, and an override replaces it until empty text restores the real one.
 * FindEntryIgnoringCase and ResolvePathIgnoringCase look names up in a real temporary folder in
 * any letter case. They prefer an exact spelling and keep components that do not exist.
 */
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <filesystem>

namespace {

void makeFolder(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}

void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

}  // namespace

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutableWithTrailingSeparator) {
    // /proc/self/exe is the Linux kernel's link to the running binary, so the expected folder does
    // not come from the helper itself.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    const QString expected = QString::fromStdString(exe.parent_path().string()) + u'/';
    EXPECT_EQ(platform::ProgramFolder(), expected);
}

TEST(ProgramFolder, OverrideReplacesAndEmptyTextRestores) {
    const QString real = platform::ProgramFolder();
    // The override gets the trailing separator added too.
    platform::OverrideProgramFolder(QStringLiteral("/some/where"));
    EXPECT_EQ(platform::ProgramFolder(), QStringLiteral("/some/where/"));
    platform::OverrideProgramFolder(QString());
    EXPECT_EQ(platform::ProgramFolder(), real);
}

TEST(FindEntryIgnoringCase, FindsAnyLetterCaseAndPrefersTheExactSpelling) {
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    makeFolder(root + QStringLiteral("Lang"));
    touch(root + QStringLiteral("README.txt"));

    EXPECT_EQ(platform::FindEntryIgnoringCase(dir.path(), QStringLiteral("lang")),
              root + QStringLiteral("Lang"));
    EXPECT_EQ(platform::FindEntryIgnoringCase(root, QStringLiteral("readme.TXT")),
              root + QStringLiteral("README.txt"));
    // Both a missing entry and a missing folder give an empty string.
    EXPECT_TRUE(platform::FindEntryIgnoringCase(root, QStringLiteral("missing")).isEmpty());
    EXPECT_TRUE(
        platform::FindEntryIgnoringCase(root + QStringLiteral("nope"), QStringLiteral("lang"))
            .isEmpty());

    // With both Lang and lang present, the exact spelling wins over a match in another case.
    makeFolder(root + QStringLiteral("lang"));
    EXPECT_EQ(platform::FindEntryIgnoringCase(root, QStringLiteral("lang")),
              root + QStringLiteral("lang"));
    EXPECT_EQ(platform::FindEntryIgnoringCase(root, QStringLiteral("Lang")),
              root + QStringLiteral("Lang"));
}

TEST(ResolvePathIgnoringCase, FollowsExistingComponentsAndKeepsTheRest) {
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    makeFolder(root + QStringLiteral("IPOD_CONTROL/itunes"));

    // Existing components take their spelling on disk, the rest keep the asked spelling, and a
    // trailing slash is kept. The root works with or without its own slash.
    EXPECT_EQ(
        platform::ResolvePathIgnoringCase(root, QStringLiteral("iPod_Control/iTunes/iTunesDB")),
        root + QStringLiteral("IPOD_CONTROL/itunes/iTunesDB"));
    EXPECT_EQ(platform::ResolvePathIgnoringCase(dir.path(), QStringLiteral("ipod_control/")),
              root + QStringLiteral("IPOD_CONTROL/"));
    EXPECT_EQ(platform::ResolvePathIgnoringCase(root, QStringLiteral("New/Folder")),
              root + QStringLiteral("New/Folder"));
}

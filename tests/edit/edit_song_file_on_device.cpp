// The music file a song's location names stays inside the device.
#include "edit/RewriteSongInfoWithTags.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SongFileOnDevice, FindsTheFileInsideTheDeviceOnly) {
    QTemporaryDir root;
    QTemporaryDir outside;
    ASSERT_TRUE(QDir(root.path()).mkpath("iPod_Control/Music/F01"));
    const QString song = root.filePath("iPod_Control/Music/F01/ABCD.mp3");
    QFile(song).open(QIODevice::WriteOnly);
    QFile(outside.filePath("secret.mp3")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(outside.filePath("secret.mp3"),
                            root.filePath("iPod_Control/Music/F01/LINK.mp3")));
    const struct {
        const char* location;
        QString expected;
    } cases[] = {
        {":iPod_Control:Music:F01:ABCD.mp3", song},
        {":IPOD_CONTROL:music:f01:abcd.MP3", song},
        {":iPod_Control:Music:F01:NONE.mp3", {}},
        {":iPod_Control:Music:F01:..:F01:ABCD.mp3", {}},
        {":iPod_Control:Music:F01:LINK.mp3", {}},
        {"iPod_Control:Music:F01:ABCD.mp3", {}},
        {":iPod_Control:Music::F01:ABCD.mp3", {}},
        {":iPod_Control:Music:F01/ABCD.mp3", {}},
        {":iPod_Control:Music:F01", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tledit::SongFileOnDevice(root.path(), c.location), c.expected) << c.location;
    }
    EXPECT_EQ(tledit::SongFileOnDevice({}, ":iPod_Control:Music:F01:ABCD.mp3"), QString());
}

TEST(CanWriteSongTags, AnExistingMp3InAnyLetterCase) {
    QTemporaryDir folder;
    const struct {
        const char* name;
        bool create;
        bool expected;
    } cases[] = {{"a.mp3", true, true},     {"b.MP3", true, true},  {"c.Mp3", true, true},
                 {"d.m4a", true, false},    {"e.wav", true, false}, {"f.mp3", false, false},
                 {"g.mp3.wav", true, false}};
    for (const auto& c : cases) {
        const QString path = folder.filePath(c.name);
        if (c.create) QFile(path).open(QIODevice::WriteOnly);
        EXPECT_EQ(tledit::CanWriteSongTags(path), c.expected) << c.name;
    }
    EXPECT_FALSE(tledit::CanWriteSongTags(folder.path()));
}

}  // namespace

/*
 * Checks that DeviceSongPath turns a colon-separated device location into the path of an existing
 * file under the device root, matching names in any letter case. The temporary device holds one
 * real song, a link to a file outside it and a linked folder leading outside. The table expects a
 * path only for two spellings of the real song. Missing files, folders, dot or empty segments,
 * climbs out of the root, links, other separators, absolute or colon-less locations and an empty
 * root must all give an empty result.
 */
#include "core/preview/DeviceSongPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DeviceSongPath, StaysInsideTheDeviceAndIgnoresLetterCase) {
    QTemporaryDir outside;
    QTemporaryDir device;
    ASSERT_TRUE(outside.isValid() && device.isValid());
    const QString root = device.path();
    ASSERT_TRUE(QDir(root).mkpath("iPod_Control/Music/F01"));
    QFile song(root + "/iPod_Control/Music/F01/ABCD.mp3");
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    QFile secret(outside.filePath("secret.mp3"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    ASSERT_TRUE(
        QFile::link(outside.filePath("secret.mp3"), root + "/iPod_Control/Music/F01/LINK.mp3"));
    ASSERT_TRUE(QFile::link(outside.path(), root + "/iPod_Control/Music/F02"));
    // The relative path climbs from the root to the outside file with .. segments. Turning slashes
    // into colons makes it a device location that escapes the root.
    QString relativeOut = QDir(root).relativeFilePath(outside.filePath("secret.mp3"));
    relativeOut.replace('/', ':');

    const struct {
        QString location;
        bool found;
    } cases[] = {
        {":iPod_Control:Music:F01:ABCD.mp3", true},
        {":IPOD_CONTROL:music:f01:abcd.MP3", true},
        {":iPod_Control:Music:F01:NONE.mp3", false},
        {":iPod_Control:Music:F01", false},  // a folder is no song
        {":iPod_Control:Music:F01:..:F01:ABCD.mp3", false},
        {":iPod_Control:.:Music:F01:ABCD.mp3", false},
        {":iPod_Control::Music:F01:ABCD.mp3", false},
        {":" + relativeOut, false},
        {":iPod_Control:Music:F01:LINK.mp3", false},
        {":iPod_Control:Music:F02:secret.mp3", false},
        {":iPod_Control/Music/F01/ABCD.mp3", false},
        {":iPod_Control\\Music:F01:ABCD.mp3", false},
        {outside.filePath("secret.mp3"), false},
        {"iPod_Control:Music:F01:ABCD.mp3", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const QString path = tlcore::DeviceSongPath(root, c.location);
        EXPECT_EQ(!path.isEmpty(), c.found)
            << c.location.toStdString() << " -> " << path.toStdString();
        if (c.found) {
            // Both found spellings must resolve to the file's real on-disk name.
            EXPECT_EQ(path, root + "/iPod_Control/Music/F01/ABCD.mp3");
        }
    }
    EXPECT_TRUE(tlcore::DeviceSongPath(QString(), ":iPod_Control:Music:F01:ABCD.mp3").isEmpty());
}

}  // namespace

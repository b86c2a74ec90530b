// The music file a song's location names stays inside the device; every
// caller (tag writing, copying out, the preview player) goes through this.
#include "edit/ExportSource.h"
#include "edit/RewriteSongInfoWithTags.h"
#include "edit/SongFileOnDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using tledit::SongFileProblem;

// Builds a device folder holding a four-byte song and an outside folder holding a file. Two
// symbolic links lead from the device into the outside folder: a file link, LINK.mp3, and a folder
// link, F02.
class SongFileOnDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device_.isValid() && outside_.isValid());
        ASSERT_TRUE(QDir(Root()).mkpath("iPod_Control/Music/F01"));
        QFile songFile(Song());
        ASSERT_TRUE(songFile.open(QIODevice::WriteOnly));
        songFile.write("song");
        QFile secret(Secret());
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        // LINK.mp3 names a file outside the device, while F02 makes a whole music folder lead
        // outside. Both must be rejected once the links are resolved.
        ASSERT_TRUE(QFile::link(Secret(), Root() + "/iPod_Control/Music/F01/LINK.mp3"));
        ASSERT_TRUE(QFile::link(outside_.path(), Root() + "/iPod_Control/Music/F02"));
    }
    QString Root() const { return device_.path(); }
    QString Song() const { return Root() + "/iPod_Control/Music/F01/ABCD.mp3"; }
    QString Secret() const { return outside_.filePath("secret.mp3"); }

    QTemporaryDir outside_;
    QTemporaryDir device_;
};

TEST_F(SongFileOnDeviceTest, FindsTheFileInsideTheDeviceOnly) {
    // A relative path from the device root to the outside file, turned into ':' form so that its
    // '..' parts are tested as a location.
    QString relativeOut = QDir(Root()).relativeFilePath(Secret());
    relativeOut.replace('/', ':');
    // Matching ignores letter case, a missing file or folder gives Missing, and a folder gives
    // NotAFile. Links leading out give OutsideDevice. Any '.' or '..' part, empty part, '/' or
    // '\\', NUL, absolute path or location without the leading ':' gives BadLocation.
    const struct {
        QString location;
        SongFileProblem problem;
    } cases[] = {
        {":iPod_Control:Music:F01:ABCD.mp3", SongFileProblem::None},
        {":IPOD_CONTROL:music:f01:abcd.MP3", SongFileProblem::None},
        {":iPod_Control:Music:F01:NONE.mp3", SongFileProblem::Missing},
        {":iPod_Control:Music:F09:ABCD.mp3", SongFileProblem::Missing},
        {":iPod_Control:Music:F01", SongFileProblem::NotAFile},  // a folder is no song
        {":iPod_Control:Music:F01:LINK.mp3", SongFileProblem::OutsideDevice},
        {":iPod_Control:Music:F02:secret.mp3", SongFileProblem::OutsideDevice},
        {":iPod_Control:Music:F01:..:F01:ABCD.mp3", SongFileProblem::BadLocation},
        {":iPod_Control:Music:..:..:..:secret.mp3", SongFileProblem::BadLocation},
        {":" + relativeOut, SongFileProblem::BadLocation},
        {":iPod_Control:.:Music:F01:ABCD.mp3", SongFileProblem::BadLocation},
        {":iPod_Control::Music:F01:ABCD.mp3", SongFileProblem::BadLocation},
        {":iPod_Control:Music::F01:ABCD.mp3", SongFileProblem::BadLocation},
        {":iPod_Control:Music:F01:", SongFileProblem::BadLocation},
        {":", SongFileProblem::BadLocation},
        {":iPod_Control/Music/F01/ABCD.mp3", SongFileProblem::BadLocation},
        {":iPod_Control:Music:F01/ABCD.mp3", SongFileProblem::BadLocation},
        {":iPod_Control:Music:F01:../../../secret.mp3", SongFileProblem::BadLocation},
        {":iPod_Control\\Music:F01:ABCD.mp3", SongFileProblem::BadLocation},
        {QString(":iPod_Control:Music:F01:ABCD.mp3") + QChar(0), SongFileProblem::BadLocation},
        {Secret(), SongFileProblem::BadLocation},
        {"/etc/passwd", SongFileProblem::BadLocation},
        {"iPod_Control:Music:F01:ABCD.mp3", SongFileProblem::BadLocation},
        {"", SongFileProblem::BadLocation},
    };
    const QString real = QFileInfo(Song()).canonicalFilePath();
    tledit::SongFolderCache folders;
    for (const auto& c : cases) {
        const std::string name = c.location.toStdString();
        // Twice with the folder cache: a folder remembered gives the same answer.
        for (tledit::SongFolderCache* cache :
             {(tledit::SongFolderCache*)nullptr, &folders, &folders}) {
            const tledit::SongFileFound found =
                tledit::FindSongFileOnDevice(Root(), c.location, cache);
            EXPECT_EQ(found.problem, c.problem) << name;
            const bool ok = c.problem == SongFileProblem::None;
            EXPECT_EQ(found.path, ok ? Song() : QString()) << name;
            // realPath is the canonical path with links resolved, while path is the one built
            // under the root.
            EXPECT_EQ(found.realPath, ok ? real : QString()) << name;
        }
        // SongFileOnDevice returns the path only when there is no problem, and an empty string
        // otherwise.
        EXPECT_EQ(tledit::SongFileOnDevice(Root(), c.location),
                  c.problem == SongFileProblem::None ? Song() : QString())
            << name;
    }
}

TEST_F(SongFileOnDeviceTest, NoDeviceFindsNothing) {
    // An empty root and a root that does not exist both give Missing rather than BadLocation.
    for (const QString& root : {QString(), device_.filePath("gone")}) {
        EXPECT_EQ(tledit::FindSongFileOnDevice(root, ":iPod_Control:Music:F01:ABCD.mp3").problem,
                  SongFileProblem::Missing);
        EXPECT_EQ(tledit::SongFileOnDevice(root, ":iPod_Control:Music:F01:ABCD.mp3"), QString());
    }
}

// Copying out also takes a location without its leading ':' from the root,
// and names the device's file even when it refuses the location.
TEST_F(SongFileOnDeviceTest, CopyingOutReportsTheRealFileAndItsName) {
    // Resolve also accepts a location in lower case without its leading ':'. path is the canonical
    // file, and size is its 4 bytes of "song".
    tledit::SongSourceResolver resolver(Root());
    const QString real = QFileInfo(Song()).canonicalFilePath();
    for (const QString& location : {QString(":iPod_Control:Music:F01:ABCD.mp3"),
                                    QString("ipod_control:music:f01:abcd.mp3")}) {
        const tledit::SongSource source = resolver.Resolve(location);
        EXPECT_EQ(source.problem, SongFileProblem::None) << location.toStdString();
        EXPECT_EQ(source.path, real);
        EXPECT_EQ(source.size, 4);
        // The device file name is the part after the last ':'.
        EXPECT_EQ(source.deviceFileName, location.section(':', -1));
    }
    // A refused location leaves path empty but still names the file, even for a location
    // containing '..'.
    const tledit::SongSource refused = resolver.Resolve(":iPod_Control:Music:F01:LINK.mp3");
    EXPECT_EQ(refused.problem, SongFileProblem::OutsideDevice);
    EXPECT_EQ(refused.path, QString());
    EXPECT_EQ(refused.deviceFileName, "LINK.mp3");
    EXPECT_EQ(resolver.Resolve(":iPod_Control:..:X.mp3").deviceFileName, "X.mp3");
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

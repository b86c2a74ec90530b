// Adding songs: the music folder, device file names, the files a batch keeps
// and the target playlist rules.
#include "edit/AddTargetPlaylist.h"
#include "edit/CopyToDevice.h"
#include "edit/DeviceFileName.h"
#include "edit/MusicFolder.h"
#include "edit/SupportedMusicFiles.h"
#include "tests/edit/edit_add_files_fixtures.h"

#include <gtest/gtest.h>

namespace {

using addtest::ScriptedRandom;

// Each case scripts a single draw, and the folder is "F" plus the drawn number in two digits, so 7
// gives "F07" and 23 gives "F23".
TEST(AddFilesNames, RandomNumberGivesTheMusicFolder) {
    const struct {
        quint32 number;
        const char* folder;
    } cases[] = {{0, "F00"}, {7, "F07"}, {9, "F09"}, {10, "F10"}, {23, "F23"}, {39, "F39"}};
    for (const auto& c : cases) {
        ScriptedRandom random{c.number};
        // Streaming the number names the failing case in the test output.
        EXPECT_EQ(tledit::ChooseMusicFolder(random), QLatin1String(c.folder)) << c.number;
    }
}

// Each of the four scripted draws picks one capital letter, with 0 giving A and 25 giving Z, so
// 12, 0, 19, 7 spell MATH. The extension is what follows the last dot of the source name, lowered,
// so the dots in "/x.y/" or "Song.name" do not count.
TEST(AddFilesNames, FourCapitalLettersAndTheExtensionInLowerCase) {
    const struct {
        std::initializer_list<quint32> draws;
        const char* source;
        const char* expected;
    } cases[] = {
        {{0, 1, 2, 3}, "/music/a.MP3", "ABCD.mp3"},
        {{25, 25, 25, 25}, "b.Wav", "ZZZZ.wav"},
        {{12, 0, 19, 7}, "/x.y/Song.name.M4A", "MATH.m4a"},
    };
    for (const auto& c : cases) {
        ScriptedRandom random(c.draws);
        EXPECT_EQ(tledit::RandomDeviceFileName(random, QString::fromUtf8(c.source)),
                  QLatin1String(c.expected));
    }
}

// The folder already holds abcd.MP3, so the first four draws, ABCD.mp3, clash with it ignoring
// case. The next four, 0, 1, 2, 4, give ABCE.mp3.
TEST(AddFilesNames, ANameTheFolderHoldsInAnyCaseIsDrawnAgain) {
    QTemporaryDir folder;
    ASSERT_TRUE(addtest::WriteFile(folder.filePath(QStringLiteral("abcd.MP3")), "x"));
    const tledit::DeviceFolderNames taken(folder.path());
    ScriptedRandom random{0, 1, 2, 3, 0, 1, 2, 4};
    EXPECT_EQ(tledit::ChooseDeviceFileName(random, QStringLiteral("song.mp3"), taken),
              QStringLiteral("ABCE.mp3"));
}

// The folder holds only AAAA.mp3, the name that zero draws spell. With ZeroRandom the test expects
// the call to give up and return a result that tests false, rather than draw forever.
TEST(AddFilesNames, AFullFolderEndsTheDrawsInsteadOfLoopingForever) {
    QTemporaryDir folder;
    ASSERT_TRUE(addtest::WriteFile(folder.filePath(QStringLiteral("AAAA.mp3")), "x"));
    const tledit::DeviceFolderNames taken(folder.path());
    addtest::ZeroRandom random;
    EXPECT_FALSE(tledit::ChooseDeviceFileName(random, QStringLiteral("song.mp3"), taken));
}

TEST(AddFilesNames, OnlyMusicFilesJoinTheBatchInTheirOrder) {
    const QStringList chosen = {"a.MP3", "b.txt", "c.wav",     "d.m4a",
                                "e.Mp4", "f",     "g.mp3.bak", "h.aac"};
    EXPECT_EQ(tledit::KeepSupportedMusicFiles(chosen),
              (QStringList{"a.MP3", "c.wav", "d.m4a", "e.Mp4"}));
}

// An existing folder is used with its own letter case, so F07 finds f07. A folder not yet there
// keeps the case it was asked for, so F08 stays upper case.
TEST(AddFilesNames, MusicFolderPathFollowsTheDevicesLetterCase) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("IPOD_CONTROL/MUSIC/f07")));
    EXPECT_EQ(tledit::MusicFolderPath(root.path(), QStringLiteral("F07")),
              root.filePath(QStringLiteral("IPOD_CONTROL/MUSIC/f07")));
    EXPECT_EQ(tledit::MusicFolderPath(root.path(), QStringLiteral("F08")),
              root.filePath(QStringLiteral("IPOD_CONTROL/MUSIC/F08")));
    // The device location joins the folder and file name with colons under the fixed
    // ":iPod_Control:Music:" prefix, whatever case the folder has on disk.
    EXPECT_EQ(tledit::DeviceLocation(QStringLiteral("F05"), QStringLiteral("ABCD.wav")),
              QStringLiteral(":iPod_Control:Music:F05:ABCD.wav"));
}

// Both rules give an empty string for "iPod" and for an empty title, since neither is in the
// ordinary list.
TEST(AddFilesNames, TargetPlaylistRules) {
    const QStringList ordinary = {"Mix", "Road Trip", "mix"};
    const struct {
        const char* given;
        const char* selectedRule;  // the tree selection of the window program
        const char* typedRule;     // a title typed on the command line
    } cases[] = {
        {"Mix", "Mix", "Mix"},
        {"mix", "mix", "mix"},  // exact spelling wins
        {"MIX", "MIX", "Mix"},  // the first stored title equal ignoring case
        {"road trip", "road trip", "Road Trip"},
        {"iPod", "", ""},  // the master playlist is no ordinary playlist
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const QString given = QString::fromUtf8(c.given);
        // TargetPlaylistFor returns the given text unchanged when it matches an ordinary title
        // ignoring case, so "MIX" stays "MIX". StoredOrdinaryPlaylistTitle returns the stored
        // spelling instead: an exact match first, else the first stored title equal ignoring case,
        // so "MIX" gives "Mix" and "road trip" gives "Road Trip".
        EXPECT_EQ(tledit::TargetPlaylistFor(given, ordinary), QString::fromUtf8(c.selectedRule))
            << c.given;
        EXPECT_EQ(tledit::StoredOrdinaryPlaylistTitle(given, ordinary),
                  QString::fromUtf8(c.typedRule))
            << c.given;
    }
}

}  // namespace

namespace {

// A copy counts only when the whole file arrived; otherwise nothing of it is
// left on the device, and a file already there is never replaced.
TEST(AddFilesCopy, OnlyWholeCopiesStayOnTheDevice) {
    // The source holds 5000 bytes. Each case passes the size the copy must reach, so 6000 stands
    // for a source that changed after it was measured.
    QTemporaryDir sources, device;
    const QString source = sources.filePath(QStringLiteral("song.mp3"));
    ASSERT_TRUE(addtest::WriteFile(source, QByteArray(5000, 's')));
    const QString existing = device.filePath(QStringLiteral("TAKN.mp3"));
    ASSERT_TRUE(addtest::WriteFile(existing, "keep me"));
    const struct {
        const char* what;
        QString source;
        QString target;
        qint64 expectedSize;
        bool copied;
    } cases[] = {
        {"whole copy", source, device.filePath(QStringLiteral("GOOD.mp3")), 5000, true},
        {"source gone", sources.filePath(QStringLiteral("gone.mp3")),
         device.filePath(QStringLiteral("GONE.mp3")), 5000, false},
        {"source changed since it was measured", source,
         device.filePath(QStringLiteral("SHRT.mp3")), 6000, false},
        {"name taken meanwhile", source, existing, 5000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tledit::CopyMusicFileToDevice(c.source, c.target, c.expectedSize), c.copied);
    }
    // The name taken meanwhile must keep its old content, since a copy never replaces an existing
    // file.
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
    // Listing hidden files too shows that no failed or partial copy was left behind, under its own
    // name or a hidden one. Only GOOD.mp3 and the old TAKN.mp3 remain.
    EXPECT_EQ(QDir(device.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"GOOD.mp3", "TAKN.mp3"}));
    QFile good(device.filePath(QStringLiteral("GOOD.mp3")));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    // The good copy must hold every byte of the source.
    EXPECT_EQ(good.readAll(), QByteArray(5000, 's'));
}

}  // namespace

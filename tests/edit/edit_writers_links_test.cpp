// Symbolic links on the device: the writers follow a link that stays on the
// device and refuse one that leads off it (or nowhere), writing nothing
// anywhere; what lies outside is left byte for byte as it was.
#include "edit/AddFilesToDevice.h"
#include "edit/SetSongRating.h"
#include "tests/edit/EditTestSupport.h"
#include "tests/edit/edit_add_files_fixtures.h"

#include <QDirIterator>

#include <gtest/gtest.h>

namespace {

enum class Target { Outside, OnTheDevice, Nowhere };

struct LinkCase {
    const char* name;
    const char* linked;  // below the device root
    Target target;
    bool ratingRefused;
    bool addRefused;
};

void PrintTo(const LinkCase& linkCase, std::ostream* out) { *out << linkCase.name; }

// Every file below `folder` with its bytes.
std::map<QString, QByteArray> Contents(const QString& folder) {
    std::map<QString, QByteArray> contents;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        contents[path] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    return contents;
}

class DeviceLinks : public ::testing::TestWithParam<LinkCase> {
protected:
    void SetUp() override {
        root_ = dir_.filePath("device");
        outside_ = dir_.filePath("outside");
        const QByteArray database = dbtest::DbImageBuilder()
                                        .Tracks({dbtest::Track(1).Title("a")})
                                        .Playlists({dbtest::Playlist("iPod").Master().Items({1})})
                                        .Build()
                                        .bytes;
        for (const QString& base : {root_, outside_, root_ + "/Elsewhere"}) {
            ASSERT_TRUE(QDir().mkpath(base + "/iPod_Control/iTunes"));
            ASSERT_TRUE(QDir().mkpath(base + "/iPod_Control/Music/F01"));
            ASSERT_TRUE(addtest::WriteFile(base + "/iPod_Control/iTunes/iTunesDB", database));
        }
        const QString linked = root_ + '/' + GetParam().linked;
        const QString target =
            GetParam().target == Target::Nowhere
                ? outside_ + "/missing"
                : (GetParam().target == Target::Outside ? outside_ : root_ + "/Elsewhere") + '/' +
                      GetParam().linked;
        ASSERT_TRUE(QDir(linked).exists() ? QDir(linked).removeRecursively()
                                          : QFile::remove(linked));
        ASSERT_TRUE(QFile::link(target, linked));
        source_ = dir_.filePath("song.wav");
        ASSERT_TRUE(addtest::WriteFile(source_, addtest::WavBytes(22050, 1, 0.5)));
    }

    QString DbFile() const { return root_ + "/iPod_Control/iTunes/iTunesDB"; }

    tledit::AddBatchResult Add() const {
        tledit::AddEnvironment environment;
        environment.fileTypeText = tllang::FileTypeTexts(tllang::EnglishKeyLookup());
        return tledit::AddFilesToDevice(
            {root_, DbFile(), {source_}, QStringLiteral("F01"), QString()}, environment);
    }

    QTemporaryDir dir_;
    QString root_, outside_, source_;
};

TEST_P(DeviceLinks, WritersStayOnTheDevice) {
    const std::map<QString, QByteArray> outsideBefore = Contents(outside_);

    const tldb::DbStatus rating = tledit::SetSongRating(DbFile(), "1", 60);
    EXPECT_EQ(!rating, GetParam().ratingRefused) << rating.message.toStdString();
    const tledit::AddBatchResult added = Add();
    EXPECT_EQ(!added.status, GetParam().addRefused) << added.status.message.toStdString();
    EXPECT_EQ(added.AddedCount(), GetParam().addRefused ? 0 : 1);
    for (const tldb::DbStatus& status : {rating, added.status}) {
        if (!status) {
            EXPECT_TRUE(status.message.contains("the writers do not write through it"))
                << status.message.toStdString();
        }
    }
    EXPECT_EQ(Contents(outside_), outsideBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeviceLinks,
    ::testing::Values(
        LinkCase{"itunes_folder_off_the_device", "iPod_Control/iTunes", Target::Outside, true,
                 true},
        LinkCase{"itunes_folder_on_the_device", "iPod_Control/iTunes", Target::OnTheDevice, false,
                 false},
        LinkCase{"itunes_folder_to_nowhere", "iPod_Control/iTunes", Target::Nowhere, true, true},
        LinkCase{"database_off_the_device", "iPod_Control/iTunes/iTunesDB", Target::Outside, true,
                 true},
        LinkCase{"control_folder_off_the_device", "iPod_Control", Target::Outside, true, true},
        LinkCase{"music_folder_off_the_device", "iPod_Control/Music/F01", Target::Outside, false,
                 true},
        LinkCase{"music_folder_to_nowhere", "iPod_Control/Music/F01", Target::Nowhere, false, true},
        LinkCase{"music_folder_on_the_device", "iPod_Control/Music/F01", Target::OnTheDevice, false,
                 false}),
    edittest::CaseName{});

}  // namespace

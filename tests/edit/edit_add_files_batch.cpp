// Adding songs: whole batches on a device folder in a temporary directory.
#include "db/AtomicFileWrite.h"
#include "db/CatalogueReaders.h"
#include "db/DbCheck.h"
#include "edit/AddFilesToDevice.h"
#include "edit/EmptyDatabase.h"
#include "edit/MusicFolder.h"
#include "edit/SupportedMusicFiles.h"
#include "language/AddSongTexts.h"
#include "tests/edit/edit_add_files_fixtures.h"
#include "tests/support/DbImageBuilder.h"
#include "tests/support/SilentMp3.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using addtest::Device;
using addtest::ScriptedRandom;
using tledit::AddOutcome;

constexpr qint64 kPlentyOfRoom = qint64(1) << 40;

QByteArray EmptyDatabase() {
    return tledit::BuildEmptyDatabase(QStringLiteral("iPod"), 3000000000u, 42);
}

// A batch into `folder` with English texts and fixed random letters.
struct Batch {
    Batch(const Device& onDevice, QStringList sources, QString folderName = QStringLiteral("F07"))
        : device(onDevice), files(std::move(sources)), folder(std::move(folderName)) {}
    const Device& device;
    QStringList files;
    QString folder;
    QString target;
    ScriptedRandom random;
    addtest::RecordingProgress progress;
    tledit::AddEnvironment environment;

    tledit::AddBatchResult Run() {
        environment.progress = &progress;
        environment.random = &random;
        if (!environment.freeBytes)
            environment.freeBytes = [](const QString&) { return kPlentyOfRoom; };
        if (!environment.fileTypeText)
            environment.fileTypeText = tllang::FileTypeTexts(tllang::EnglishKeyLookup());
        return tledit::AddFilesToDevice({device.Root(), device.DbFile(), files, folder, target},
                                        environment);
    }
};

std::vector<AddOutcome> Outcomes(const tledit::AddBatchResult& result) {
    std::vector<AddOutcome> outcomes;
    for (const tledit::AddedFile& file : result.files)
        outcomes.push_back(file.outcome);
    return outcomes;
}

QStringList TrackIdsOf(const QByteArray& database, const QString& playlist) {
    return tldb::ReadPlaylistItemsFrom(tldb::ByteView(database), playlist).trackIds;
}

bool Consistent(const QByteArray& database) {
    return tldb::CheckDatabase(tldb::ByteView(database)).empty();
}

int TrackCount(const QByteArray& database) {
    return int(tldb::ReadTrackListFrom(tldb::ByteView(database)).songs.size());
}

class AddFilesBatch : public ::testing::Test {
protected:
    QString Source(const QString& name, const QByteArray& bytes) {
        const QString path = sources_.filePath(name);
        EXPECT_TRUE(addtest::WriteFile(path, bytes));
        return path;
    }
    QString Wav(const QString& name) { return Source(name, addtest::WavBytes(22050, 1, 0.2)); }
    QTemporaryDir sources_;
};

// The worked example: title "a" (42 bytes), "WAV audio file" (68), the
// 32-character location (104) behind the 328-byte header.
TEST_F(AddFilesBatch, WavTrackChunkIs542BytesWithThreeTexts) {
    Device device(EmptyDatabase());
    Batch batch{device, {Wav(QStringLiteral("a.wav"))}, QStringLiteral("F05")};
    batch.random.Push({0, 1, 2, 3});
    const tledit::AddBatchResult result = batch.Run();
    ASSERT_TRUE(result.status) << result.status.message.toStdString();
    ASSERT_EQ(result.files.at(0).outcome, AddOutcome::Added);
    EXPECT_EQ(result.files[0].location, QStringLiteral(":iPod_Control:Music:F05:ABCD.wav"));
    const auto track = addtest::ReadTrack(device.Database(), result.files[0].trackId);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->totalSize, 542u);
    EXPECT_EQ(track->dataCount, 3u);
    EXPECT_EQ(track->Text(1), QStringLiteral("a"));
    EXPECT_EQ(track->Text(6), QStringLiteral("WAV audio file"));
    EXPECT_EQ(device.FilesIn(QStringLiteral("F05")), QStringList{QStringLiteral("ABCD.wav")});
    EXPECT_EQ(QFileInfo(result.files[0].devicePath).size(), QFileInfo(batch.files[0]).size());
    EXPECT_TRUE(Consistent(device.Database()));
}

// a.MP3 (silent frames: a file without MPEG frames is not playable), b.txt
// and c.wav: the two music files land in the one folder of the batch, the
// first as an MP3 under a name ending in ".mp3"; the device spells
// its control folder in capitals, and no second one is made.
TEST_F(AddFilesBatch, MusicFilesOfTheChosenListLandInOneFolder) {
    Device device(EmptyDatabase(), QStringLiteral("IPOD_CONTROL"));
    const QStringList chosen = {Source(QStringLiteral("a.MP3"), dbtest::SilentMp3()),
                                Source(QStringLiteral("b.txt"), "text"),
                                Wav(QStringLiteral("c.wav"))};
    ScriptedRandom folderDraw{7};
    Batch batch{device, tledit::KeepSupportedMusicFiles(chosen),
                tledit::ChooseMusicFolder(folderDraw)};
    const tledit::AddBatchResult result = batch.Run();
    ASSERT_TRUE(result.status);
    ASSERT_EQ(Outcomes(result), (std::vector<AddOutcome>{AddOutcome::Added, AddOutcome::Added}));
    EXPECT_TRUE(result.files[0].location.startsWith(QStringLiteral(":iPod_Control:Music:F07:")));
    EXPECT_TRUE(result.files[0].location.endsWith(QStringLiteral(".mp3")));
    EXPECT_TRUE(result.files[1].location.endsWith(QStringLiteral(".wav")));
    EXPECT_EQ(device.FilesIn(QStringLiteral("F07")).size(), 2);
    EXPECT_EQ(QDir(device.Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"IPOD_CONTROL"});
    const auto mp3 = addtest::ReadTrack(device.Database(), result.files[0].trackId);
    ASSERT_TRUE(mp3);
    EXPECT_EQ(mp3->Text(6), QStringLiteral("MPEG audio file"));
    EXPECT_EQ(mp3->U32(208), 1u);  // MediaKind: audio
    EXPECT_EQ(TrackIdsOf(device.Database(), QStringLiteral("iPod")).size(), 2);
}

// Three files, the second of which does not fit: the first and third are
// added and one message names the second. The room asked for counts the new
// database file the commit writes as well as the music file.
TEST_F(AddFilesBatch, AFileThatDoesNotFitIsReportedAndTheBatchGoesOn) {
    const struct {
        const char* what;
        qint64 extraRoom;  // beyond the music file itself
        bool fits;
    } cases[] = {
        {"room for the file only", 1, false},
        {"room for the file and the database", 200 * 1024, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Device device(EmptyDatabase());
        const QString second = Wav(QStringLiteral("second.wav"));
        const qint64 secondSize = QFileInfo(second).size();
        Batch batch{device,
                    {Wav(QStringLiteral("first.wav")), second, Wav(QStringLiteral("third.wav"))}};
        int probes = 0;
        batch.environment.freeBytes = [&](const QString&) {
            return ++probes == 2 ? secondSize + c.extraRoom : kPlentyOfRoom;
        };
        batch.progress.text = [](const QString& key) {
            if (key == QStringLiteral("You do not have enough disk space,"))
                return QStringLiteral("No room for ");
            if (key == QStringLiteral("file can not add!")) return QStringLiteral(": not added");
            return key;
        };
        const tledit::AddBatchResult result = batch.Run();
        ASSERT_TRUE(result.status);
        EXPECT_EQ(probes, 3);
        const AddOutcome secondOutcome = c.fits ? AddOutcome::Added : AddOutcome::NotEnoughSpace;
        EXPECT_EQ(Outcomes(result),
                  (std::vector<AddOutcome>{AddOutcome::Added, secondOutcome, AddOutcome::Added}));
        EXPECT_EQ(batch.progress.messages,
                  c.fits ? QStringList()
                         : QStringList{QStringLiteral("No room for second.wav: not added")});
        EXPECT_EQ(TrackCount(device.Database()), c.fits ? 3 : 2);
        EXPECT_EQ(device.FilesIn(QStringLiteral("F07")).size(), c.fits ? 3 : 2);
    }
}

// New tracks join the master playlist, and the target playlist when it is
// given, in every playlist section; other playlists are left alone.
TEST_F(AddFilesBatch, NewTracksJoinTheMasterAndTheTargetPlaylist) {
    auto playlists = [] {
        return std::vector<dbtest::Playlist>{
            dbtest::Playlist(QStringLiteral("iPod")).Master().Items({5}),
            dbtest::Playlist(QStringLiteral("Mix")).Items({5}),
            dbtest::Playlist(QStringLiteral("Other"))};
    };
    const QByteArray database =
        dbtest::DbImageBuilder()
            .Tracks({dbtest::Track(5)
                         .Title(QStringLiteral("Old"))
                         .Location(QStringLiteral(":iPod_Control:Music:F00:OLDS.mp3"))})
            .Playlists(playlists(), 3)
            .Playlists(playlists(), 2)
            .Build()
            .bytes;
    const struct {
        const char* target;
        QStringList mix;
    } cases[] = {{"Mix", {"5", "6"}}, {"", {"5"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        Device device(database);
        Batch batch{device, {Wav(QStringLiteral("new.wav"))}};
        batch.target = QString::fromUtf8(c.target);
        const tledit::AddBatchResult result = batch.Run();
        ASSERT_TRUE(result.status);
        ASSERT_EQ(result.files.at(0).trackId, 6u);
        const QByteArray after = device.Database();
        EXPECT_EQ(TrackIdsOf(after, QStringLiteral("iPod")), (QStringList{"5", "6"}));
        EXPECT_EQ(TrackIdsOf(after, QStringLiteral("Mix")), c.mix);
        EXPECT_EQ(TrackIdsOf(after, QStringLiteral("Other")), QStringList());
        EXPECT_TRUE(Consistent(after));
    }
}

// A source that is gone is not entered: no track, no file left behind, one
// message naming it; the files around it are added.
TEST_F(AddFilesBatch, AVanishedSourceIsReportedAndNotEntered) {
    Device device(EmptyDatabase());
    Batch batch{device,
                {Wav(QStringLiteral("a.wav")), sources_.filePath(QStringLiteral("gone.wav")),
                 Wav(QStringLiteral("c.wav"))}};
    const tledit::AddBatchResult result = batch.Run();
    ASSERT_TRUE(result.status);
    EXPECT_EQ(Outcomes(result), (std::vector<AddOutcome>{AddOutcome::Added, AddOutcome::NotCopied,
                                                         AddOutcome::Added}));
    EXPECT_EQ(batch.progress.messages,
              QStringList{QStringLiteral("gone.wav file can not be copied!")});
    // Status and completion texts: the translated parts joined to the name
    // with nothing between them; the status is cleared at the end.
    EXPECT_EQ(batch.progress.statuses,
              (QStringList{QStringLiteral("Addinga.wavfile to your iPod"),
                           QStringLiteral("Addingc.wavfile to your iPod"), QString()}));
    EXPECT_EQ(batch.progress.completions,
              (QStringList{QStringLiteral("   a.wavfile(s) add complete"),
                           QStringLiteral("   c.wavfile(s) add complete")}));
    EXPECT_EQ(TrackCount(device.Database()), 2);
    EXPECT_EQ(device.FilesIn(QStringLiteral("F07")).size(), 2);  // hidden temporaries included
}

// A commit that fails takes the copied music files with it; the database is
// the old one.
TEST_F(AddFilesBatch, AFailedCommitRemovesTheCopiedFiles) {
    Device device(EmptyDatabase());
    const QByteArray before = device.Database();
    Batch batch{device, {Wav(QStringLiteral("a.wav")), Wav(QStringLiteral("b.wav"))}};
    tledit::AddBatchResult result;
    {
        tldb::ScopedCommitFailure failure(tldb::CommitStep::Rename);
        result = batch.Run();
    }
    EXPECT_FALSE(result.status);
    EXPECT_EQ(Outcomes(result),
              (std::vector<AddOutcome>{AddOutcome::NotCommitted, AddOutcome::NotCommitted}));
    EXPECT_EQ(device.FilesIn(QStringLiteral("F07")), QStringList());
    EXPECT_EQ(device.Database(), before);
}

// Slices of two files: the first slice is committed; a cancel while the
// third file is copied drops that one (its copy removed) and the fourth is
// never reached.
TEST_F(AddFilesBatch, CancelKeepsCommittedSlicesAndRemovesTheRest) {
    Device device(EmptyDatabase());
    Batch batch(device, {Wav(QStringLiteral("a.wav")), Wav(QStringLiteral("b.wav")),
                         Wav(QStringLiteral("c.wav")), Wav(QStringLiteral("d.wav"))});
    std::atomic<bool> cancel{false};
    batch.environment.cancel = &cancel;
    batch.environment.filesPerCommit = 2;
    batch.progress.onComplete = [&] {
        if (batch.progress.completions.size() == 3) cancel = true;
    };
    const tledit::AddBatchResult result = batch.Run();
    EXPECT_TRUE(result.status);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(Outcomes(result),
              (std::vector<AddOutcome>{AddOutcome::Added, AddOutcome::Added,
                                       AddOutcome::NotCommitted, AddOutcome::NotReached}));
    EXPECT_EQ(TrackCount(device.Database()), 2);
    QStringList committed = {QFileInfo(result.files[0].devicePath).fileName(),
                             QFileInfo(result.files[1].devicePath).fileName()};
    committed.sort();
    EXPECT_EQ(device.FilesIn(QStringLiteral("F07")), committed);
}

// A database that cannot be read is left alone and nothing is copied.
TEST_F(AddFilesBatch, AnUnreadableDatabaseCopiesNothing) {
    Device device(QByteArray("not a database"));
    Batch batch{device, {Wav(QStringLiteral("a.wav"))}};
    const tledit::AddBatchResult result = batch.Run();
    EXPECT_FALSE(result.status);
    EXPECT_EQ(Outcomes(result), std::vector<AddOutcome>{AddOutcome::NotReached});
    EXPECT_FALSE(QFileInfo::exists(device.MusicFolder(QStringLiteral("F07"))));
}

}  // namespace

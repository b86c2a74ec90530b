// The song tools' jobs through the library session: the dialog's OK with and
// without tags, a failed tag write that writes nothing, and a rating that
// reaches the file and the record in memory.
#include "core/LibrarySession.h"
#include "core/OpenDatabaseJob.h"
#include "core/SongInfoJobs.h"
#include "db/CatalogueReaders.h"
#include "platform/volumes/Volume.h"
#include "tests/support/DbImageBuilder.h"
#include "tests/support/SilentMp3.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tlcore;

namespace {

// Reports the fixed volume list it was given, so the session's scan finds the temporary device
// root without any mounted volume.
struct StaticVolumes final : platform::VolumeSource {
    explicit StaticVolumes(QList<platform::Volume> list) : list_(std::move(list)) {}
    QList<platform::Volume> Volumes() const override { return list_; }
    QList<platform::Volume> list_;
};

// Returns the whole file, or an empty array when it cannot be opened. The tests compare two such
// reads to show that a file was left unchanged.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written. Truncate drops any longer earlier
// content.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Waits for the job's end; true when it finished, false when it failed or
// did not end in time.
bool Finishes(Job* job) {
    // A null job, which is what the helpers return when the session refused to start it, counts as
    // not finished.
    if (!job) return false;
    QSignalSpy finished(job, &Job::finished);
    QSignalSpy failed(job, &Job::failed);
    // Waits up to 10000 ms for either signal. Requiring exactly one finished makes a failure, or a
    // doubled finish, count as false.
    return QTest::qWaitFor([&] { return finished.count() + failed.count() > 0; }, 10000) &&
           finished.count() == 1;
}

// Linear search on the id text. The pointer points into the given catalogue's list and is null
// when no song has the id.
const tldb::TSongInfo* SongWithId(const tldb::Catalogue& catalogue, const QString& id) {
    for (const tldb::TSongInfo& song : catalogue.SongList) {
        if (song.TrackIdText() == id) return &song;
    }
    return nullptr;
}

}  // namespace

// Each test slot gets a fresh temporary device with a two-track database and a silent MP3. It is
// opened through a new session in init and dropped again in cleanup.
class SongInfoJobsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<LibrarySession> session_;
    QString root_, db_, music_;

    // The location matches track 11's, but FileSize 4000 differs from the real file's size. That
    // lets a test tell whether the stored size came from the dialog or from the tagged file.
    tledit::TSongInfoType Info(const QString& title, const QString& genre) const {
        tledit::TSongInfoType info;
        info.Title = title;
        info.Artist = QStringLiteral("Unknow");  // shown for the absent artist
        info.Genre = genre;
        info.FileType = QStringLiteral("MPEG audio file");
        info.Location = QStringLiteral(":iPod_Control:Music:F00:ABCD.mp3");
        info.FileSize = 4000;
        return info;
    }

    // The dialog's OK and the rating command, as the windows start them.
    SongInfoJob* save(const QString& id, const tledit::TSongInfoType& info, int rating,
                      const QString& musicFile) {
        // The job carries the session's current catalogue snapshot. An empty musicFile leaves the
        // music file untouched.
        auto* job = new SongInfoJob(
            {session_->DbPath(), id, info, rating, musicFile, session_->catalogueSnapshot()});
        // Null when the session refuses the job, as it does while another job holds the database.
        return session_->Start(job) ? job : nullptr;
    }
    SongRatingJob* rate(const QString& id, int rating) {
        auto* job =
            new SongRatingJob(session_->DbPath(), id, rating, session_->catalogueSnapshot());
        return session_->Start(job) ? job : nullptr;
    }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        root_ = dir_->path() + "/ipod";
        QDir().mkpath(root_ + "/iPod_Control/iTunes");
        QDir().mkpath(root_ + "/iPod_Control/Music/F00");
        db_ = root_ + "/iPod_Control/iTunes/iTunesDB";
        music_ = root_ + "/iPod_Control/Music/F00/ABCD.mp3";
        using dbtest::Track;
        // Track 11 names the MP3 with its real size and rating 60, track 12 has rating 20, and the
        // master playlist Library holds both.
        const QByteArray image =
            dbtest::DbImageBuilder()
                .Tracks({Track(11)
                             .Title("Old")
                             .FileType("MPEG audio file")
                             .Location(":iPod_Control:Music:F00:ABCD.mp3")
                             .FileSize(dbtest::SilentMp3().size())
                             .Rating(60),
                         Track(12).Title("Other").Rating(20)})
                .Playlists({dbtest::Playlist("Library").Master().Items({11, 12})})
                .Build()
                .bytes;
        // QVERIFY returns from init on failure, so the session is never built over a half-written
        // device.
        QVERIFY(WriteFile(db_, image));
        QVERIFY(WriteFile(music_, dbtest::SilentMp3()));
        session_ = std::make_unique<LibrarySession>(
            std::make_unique<StaticVolumes>(QList<platform::Volume>{{root_, true}}));
        // The spy is attached before ScanNow so that a deviceBound emitted during the scan is
        // still caught.
        QSignalSpy bound(session_.get(), &LibrarySession::deviceBound);
        session_->ScanNow();
        QVERIFY(bound.wait(10000));
        QVERIFY(Finishes(session_->OpenDatabase(db_)));
        QCOMPARE(session_->catalogue().SongList.size(), std::size_t(2));
    }

    void cleanup() {
        // The session goes first, before the temporary directory deletes the files it used.
        session_.reset();
        dir_.reset();
    }

    void okWithoutTagsRewritesAndReadsTheTracksAgain() {
        const QByteArray musicBefore = ReadFile(music_);
        SongInfoJob* job = save("11", Info("New", "rock"), 80, QString());
        QVERIFY(job);
        // DbBusy holds from the start of the job until its end.
        QVERIFY(session_->DbBusy);
        QVERIFY(rate("12", 40) == nullptr);  // one job at a time
        QVERIFY(Finishes(job));
        QVERIFY(!session_->DbBusy);
        const tldb::TSongInfo* song = SongWithId(session_->catalogue(), "11");
        QVERIFY(song);
        QCOMPARE(song->Title(), QStringLiteral("New"));
        QCOMPARE(song->Genre(), QStringLiteral("rock"));     // spelt as the list only with tags
        QCOMPARE(song->Artist(), QStringLiteral("Unknow"));  // still absent
        QCOMPARE(song->Rating, quint8(80));
        // Without tags the dialog's size 4000 is stored as given.
        QCOMPARE(song->FileSize, 4000);
        QCOMPARE(session_->catalogue().PlaylistNames, QStringList{"Library"});
        // No music file was given, so the file's bytes stay exactly as before.
        QCOMPARE(ReadFile(music_), musicBefore);
        QVERIFY(!ReadFile(db_).contains(QStringLiteral("Unknow").toUtf8()));
    }

    void okWithTagsStoresTheTaggedFileSizeAndTheListSpelling() {
        // Passing music_ makes the job write tags into that file.
        SongInfoJob* job = save("11", Info("New", "rock"), 60, music_);
        QVERIFY(Finishes(job));
        const tldb::TSongInfo* song = SongWithId(session_->catalogue(), "11");
        QVERIFY(song);
        // Here the same lower-case rock from the dialog comes back as Rock.
        QCOMPARE(song->Genre(), QStringLiteral("Rock"));
        // The stored size is the tagged file's real size, not the dialog's 4000, and tagging made
        // the file larger than the silent MP3.
        QCOMPARE(qint64(song->FileSize), QFile(music_).size());
        QVERIFY(song->FileSize > dbtest::SilentMp3().size());
        QVERIFY(!ReadFile(music_).contains("Unknow"));
    }

    void aFailedTagWriteWritesNothing() {
        // The file is made owner read-only, so the tag write into it fails.
        QVERIFY(QFile::setPermissions(music_, QFileDevice::ReadOwner));
        const QByteArray dbBefore = ReadFile(db_);
        const QByteArray musicBefore = ReadFile(music_);
        SongInfoJob* job = save("11", Info("New", "Rock"), 60, music_);
        QVERIFY(job);
        QSignalSpy failed(job, &Job::failed);
        QVERIFY(failed.wait(10000));
        // The failure carries a message, and neither file nor the record in memory changes.
        QVERIFY(!failed.at(0).at(0).value<JobFailure>().message.isEmpty());
        QCOMPARE(ReadFile(db_), dbBefore);
        QCOMPARE(ReadFile(music_), musicBefore);
        QCOMPARE(SongWithId(session_->catalogue(), "11")->Title(), QStringLiteral("Old"));
        QVERIFY(!session_->DbBusy);
    }

    void ratingReachesTheFileAndTheRecordOnly() {
        // A snapshot held from before the rating. The job must leave it as it was.
        const auto before = session_->catalogueSnapshot();
        QVERIFY(Finishes(rate("12", 100)));
        QCOMPARE(SongWithId(session_->catalogue(), "12")->Rating, quint8(100));
        QCOMPARE(SongWithId(session_->catalogue(), "11")->Rating, quint8(60));
        QCOMPARE(SongWithId(*before, "12")->Rating, quint8(20));  // the shared one untouched
        // Reads the database file back on its own. songs.at(1) is track 12, second in file order.
        const tldb::DbResult<tldb::TrackList> tracks = tldb::ReadTrackList(db_);
        QVERIFY(tracks);
        QCOMPARE(tracks->songs.at(1).Rating, quint8(100));
        // An id no track has: the file is left alone and the records too.
        QVERIFY(Finishes(rate("99", 40)));
        // Track 12 still has the 100 from the first rating.
        QCOMPARE(SongWithId(session_->catalogue(), "12")->Rating, quint8(100));
    }
};

std::unique_ptr<QObject> MakeSongInfoJobsTest() {
    return std::make_unique<SongInfoJobsTest>();
}

#include "SongInfoJobsTest.moc"

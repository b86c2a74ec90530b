// The library session without any widget: binding, the two fills, the busy
// flag, reader failures with their kind and offset, backup and restore, and
// the cancel a removal brings.
#include "core/CatalogueReads.h"
#include "core/DatabaseCopyJobs.h"
#include "core/DeviceName.h"
#include "core/LibrarySession.h"
#include "core/OpenDatabaseJob.h"
#include "core/ShowSelectSongThread.h"
#include "core/SongInfoJobs.h"
#include "core/UserMessages.h"
#include "core/selectModeThread.h"
#include "db/CatalogueReaders.h"
#include "db/Hash58.h"
#include "device/DeviceMonitor.h"
#include "edit/SetSongRating.h"
#include "platform/volumes/Volume.h"
#include "tests/support/DbImageBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tlcore;

namespace {

// list_ is shared with the test, so the test can change the volumes a scan sees. For example,
// emptying the list makes the device look removed.
struct FakeVolumes final : platform::VolumeSource {
    explicit FakeVolumes(std::shared_ptr<QList<platform::Volume>> list) : list_(std::move(list)) {}
    QList<platform::Volume> Volumes() const override { return *list_; }
    std::shared_ptr<QList<platform::Volume>> list_;
};

// Artists "abc" and "ABC" differ only in case. The master "Library" holds all three tracks, and
// "Mix" holds 13 and then 11.
dbtest::BuiltDb Library() {
    using dbtest::Playlist;
    using dbtest::Track;
    return dbtest::DbImageBuilder()
        .Tracks({Track(11).Title("One").Artist("abc").FileType("MPEG audio file"),
                 Track(12).Title("Two").Artist("ABC").FileType("WAV audio file"),
                 Track(13).Title("Three").Artist("Zed").FileType("MPEG audio file")})
        .Playlists(
            {Playlist("Library").Master().Items({11, 12, 13}), Playlist("Mix").Items({13, 11})})
        .Build();
}

// Unlike coretest::WriteFile, this makes no folders: init makes the iTunes folder, and the other
// callers call mkpath first.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Gives an empty array when the file cannot be opened, so a removed backup compares unequal to any
// database bytes.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

enum class End { Finished, Failed, None };

// Waits for a job's end (None: no job, or no end in time).
template <typename JobType>
End WaitForEnd(JobType* job, JobFailure* failure = nullptr) {
    // A null job means the session refused to start one, and it counts as no end.
    if (job == nullptr) return End::None;
    End end = End::None;
    QObject::connect(job, &Job::finished, [&] { end = End::Finished; });
    QObject::connect(job, &Job::failed, [&](const JobFailure& reported) {
        end = End::Failed;
        if (failure) *failure = reported;
    });
    // qWaitFor runs the event loop for up to ten seconds, so the end lambdas can run. A job that
    // never ends yields None.
    return QTest::qWaitFor([&] { return end != End::None; }, 10000) ? end : End::None;
}

// True only for finished, so a failure or a timeout both count as false.
template <typename JobType>
bool Finishes(JobType* job) {
    return WaitForEnd(job) == End::Finished;
}

// Fills failure with the reported value only when the job failed.
template <typename JobType>
bool Fails(JobType* job, JobFailure& failure) {
    return WaitForEnd(job, &failure) == End::Failed;
}

// A command of the kind still to come: rewrites the database on its worker
// thread (here: replaces it whole), then reads the tracks again.
class RewriteJob final : public Job {
public:
    // before is the catalogue when the job starts. RereadTracks reads only the tracks again
    // against it, so the playlist titles stay those of before.
    RewriteJob(QString dbPath, QByteArray bytes, std::shared_ptr<const tldb::Catalogue> before)
        : dbPath_(std::move(dbPath)), bytes_(std::move(bytes)), before_(std::move(before)) {}
    // The session takes this catalogue when the job finishes. It stays null if run threw before
    // the reread.
    std::shared_ptr<const tldb::Catalogue> catalogueAfter() const override { return after_; }

protected:
    // A DbError thrown here reaches the test as failed with its kind, as JobRunnerTest shows for
    // Io.
    void run(JobControl&) override {
        QFile file(dbPath_);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes_) < 0)
            throw tldb::DbError::Io(dbPath_, "cannot be written");
        file.close();
        // When the new bytes are no database, the test expects this reread to make the job fail.
        after_ = RereadTracks(dbPath_, *before_);
    }

private:
    QString dbPath_;
    QByteArray bytes_;
    std::shared_ptr<const tldb::Catalogue> before_;
    std::shared_ptr<const tldb::Catalogue> after_;
};

}  // namespace

class LibrarySessionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Shared with FakeVolumes; bind and the removal test set it before scanning.
    std::shared_ptr<QList<platform::Volume>> volumes_;
    std::unique_ptr<LibrarySession> session_;
    // backup_ is the database path with ".bak" added; the session writes the backup there.
    QString root_, db_, backup_;

    // A device at root_ holding `bytes`, found and bound by the session.
    bool bind(const QByteArray& bytes) {
        // The database is written before the volume is offered, so the scan finds a complete file.
        WriteFile(db_, bytes);
        *volumes_ = {{root_, true}};
        QSignalSpy bound(session_.get(), &LibrarySession::deviceBound);
        session_->ScanNow();
        // Binding must also have found the database at iPod_Control/iTunes/iTunesDB and not only
        // the volume.
        return bound.wait(10000) && session_->DbPath() == db_;
    }

private slots:
    // Each test starts with a new folder and an empty volume list, so nothing is bound until bind
    // is called.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        root_ = dir_->path() + "/ipod";
        QDir().mkpath(root_ + "/iPod_Control/iTunes");
        db_ = root_ + "/iPod_Control/iTunes/iTunesDB";
        backup_ = db_ + ".bak";
        volumes_ = std::make_shared<QList<platform::Volume>>();
        session_ = std::make_unique<LibrarySession>(std::make_unique<FakeVolumes>(volumes_));
    }

    void cleanup() {
        session_.reset();
        dir_.reset();
    }

    void treeFillGroupsThenSwapsInTheCatalogue() {
        QVERIFY(bind(Library().bytes));
        selectModeThread* job = session_->FillTree(BrowseMode::Playlists, true);
        QVERIFY(job != nullptr);
        QVERIFY(session_->DbBusy);
        QSignalSpy groups(job, &selectModeThread::childrenReady);
        // The catalogue is swapped in only at the job's end, so while the fill runs it is still
        // empty.
        QVERIFY(session_->catalogue().SongList.empty());  // not before it has finished
        QVERIFY(Finishes(job));
        QVERIFY(!session_->DbBusy);
        QCOMPARE(groups.count(), 1);
        // One childrenReady signal carries all the top-level groups: the playlist names in file
        // order.
        QCOMPARE(groups.first().first().toStringList(), QStringList({"Library", "Mix"}));
        const tldb::Catalogue& catalogue = session_->catalogue();
        QCOMPARE(catalogue.PlaylistNames, QStringList({"Library", "Mix"}));
        QCOMPARE(catalogue.OrdinaryPlaylists, QStringList({"Mix"}));
        QCOMPARE(catalogue.SongIds, QStringList({"11", "12", "13"}));
        QCOMPARE(catalogue.SongList.size(), std::size_t(3));

        // The next fill groups what this one left: artists, ignoring case.
        selectModeThread* artists = session_->FillTree(BrowseMode::Artist, false);
        // With false, the fill groups the catalogue the first fill left. "abc" and "ABC" fall into
        // a single group shown as "abc", and "Zed" forms a group of its own.
        QSignalSpy artistGroups(artists, &selectModeThread::childrenReady);
        QVERIFY(Finishes(artists));
        QCOMPARE(artistGroups.first().first().toStringList(), QStringList({"abc", "Zed"}));
    }

    // A master playlist written without a title is listed under the device's
    // name (a folder, not a volume of its own: "iPod") and its songs are
    // listed; the file is only read.
    void untitledMasterIsListedUnderTheDeviceName() {
        using dbtest::Playlist;
        using dbtest::Track;
        // The master is written without a title, and its items run 13, 11, 12, which differs from
        // the track order.
        const QByteArray bytes =
            dbtest::DbImageBuilder()
                .Tracks({Track(11).Title("One"), Track(12).Title("Two"), Track(13).Title("Three")})
                .Playlists({Playlist::Untitled().Master().Items({13, 11, 12}),
                            Playlist("Mix").Items({12})})
                .Build()
                .bytes;
        QVERIFY(bind(bytes));
        // A device folder with no volume of its own gets the name "iPod".
        QCOMPARE(DeviceName(db_), QStringLiteral("iPod"));
        QVERIFY(Finishes(session_->FillTree(BrowseMode::Playlists, true)));
        QCOMPARE(session_->catalogue().PlaylistNames, QStringList({"iPod", "Mix"}));
        QCOMPARE(session_->catalogue().OrdinaryPlaylists, QStringList({"Mix"}));
        QCOMPARE(session_->catalogue().MasterPlaylist, QStringLiteral("iPod"));

        ShowSelectSongThread* job = session_->FillSongList("iPod", BrowseMode::Playlists);
        std::vector<int> rows;
        connect(job, &Job::finished, this, [&] { rows = job->result().rows; });
        QVERIFY(Finishes(job));
        // Rows are indices into SongList in track-list order, not in the order of the playlist's
        // items. So 13, 11, 12 yields rows 0, 1, 2.
        QCOMPARE(rows, std::vector<int>({0, 1, 2}));
        QCOMPARE(session_->PlaylistTrackIds(), QStringList({"11", "12", "13"}));
        QVERIFY(!session_->OrdinaryPlaylistShown());
        // The file stays the same byte for byte: reading never writes.
        QCOMPARE(ReadFile(db_), bytes);

        // Opened as a chosen file, the same.
        QVERIFY(Finishes(session_->OpenDatabase(db_)));
        // Opening the file directly gives the same names as binding it through a scan.
        QCOMPARE(session_->catalogue().PlaylistNames, QStringList({"iPod", "Mix"}));
        QCOMPARE(session_->catalogue().MasterPlaylist, QStringLiteral("iPod"));
        QCOMPARE(ReadFile(db_), bytes);
    }

    // Three paths: one inside a device folder, a file outside any device, and no path at all.
    void deviceNameWithoutAVolumeOfItsOwn_data() {
        QTest::addColumn<QString>("dbPath");
        QTest::newRow("a device folder") << QStringLiteral("/ipod/iPod_Control/iTunes/iTunesDB");
        QTest::newRow("a file outside a device") << QStringLiteral("/nowhere/iTunesDB");
        QTest::newRow("no path") << QString();
    }

    void deviceNameWithoutAVolumeOfItsOwn() {
        QFETCH(QString, dbPath);
        // An empty path is passed as it is; the other paths are made under the temporary folder
        // and written before DeviceName reads them.
        const QString path = dbPath.isEmpty() ? dbPath : dir_->path() + dbPath;
        if (!path.isEmpty()) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            WriteFile(path, Library().bytes);
        }
        // All three cases, including the empty path, are expected to give "iPod".
        QCOMPARE(DeviceName(path), QStringLiteral("iPod"));
    }

    // A device the writers refuse is browsed as any other; the session
    // learns why once, when it is opened, and refuses every edit with it.
    void refusedDeviceIsBrowsedAndItsEditsRefused_data() {
        QTest::addColumn<QString>("deviceFile");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("sectionCount");  // 0: as built
        QTest::addColumn<QString>("named");     // a word of the refusal
        // SysInfo names a model but gives no FirewireGuid, and the refusal must mention that word.
        QTest::newRow("hash58 without a GUID")
            << "iPod_Control/Device/SysInfo" << QByteArray("ModelNumStr: xB029\n") << 0
            << "FirewireGuid";
        // The refusal must mention "hash72" for this SysInfoExtended.
        QTest::newRow("a newer checksum")
            << "iPod_Control/Device/SysInfoExtended"
            << QByteArray(
                   "<plist version=\"1.0\"><dict><key>DBVersion</key><integer>4</integer>"
                   "</dict></plist>\n")
            << 0 << "hash72";
        // No device file is written. Instead the header's section count is set to 5, and the
        // refusal must mention "sections".
        QTest::newRow("sections missing") << QString() << QByteArray() << 5 << "sections";
    }

    void refusedDeviceIsBrowsedAndItsEditsRefused() {
        QFETCH(QString, deviceFile);
        QFETCH(QByteArray, contents);
        QFETCH(int, sectionCount);
        QFETCH(QString, named);
        // Rows with an empty deviceFile write nothing under iPod_Control/Device.
        if (!deviceFile.isEmpty()) {
            QDir().mkpath(QFileInfo(root_ + "/" + deviceFile).absolutePath());
            WriteFile(root_ + "/" + deviceFile, contents);
        }
        dbtest::DbImageBuilder builder;
        builder.Tracks({dbtest::Track(11).Title("One").Rating(20), dbtest::Track(12).Title("Two")})
            .Playlists({dbtest::Playlist("Library").Master().Items({11, 12})});
        // A count of 0 leaves the header as the builder makes it.
        if (sectionCount > 0) builder.SectionCount(quint32(sectionCount));
        const QByteArray bytes = builder.Build().bytes;
        // The spy exists before binding, so any emission during binding is counted as well.
        QSignalSpy changed(session_.get(), &LibrarySession::writeRefusalChanged);
        QVERIFY(bind(bytes));
        QVERIFY(session_->writeRefusal().isEmpty());  // not before the database is read
        QVERIFY(Finishes(session_->FillTree(BrowseMode::Playlists, true)));
        // QVERIFY2 prints the refusal text when the word is missing.
        QVERIFY2(session_->writeRefusal().contains(named), qPrintable(session_->writeRefusal()));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), session_->writeRefusal());
        QCOMPARE(session_->catalogue().SongList.size(), std::size_t(2));
        QVERIFY(Finishes(session_->FillSongList("Library", BrowseMode::Playlists)));
        QCOMPARE(session_->PlaylistTrackIds(), QStringList({"11", "12"}));

        // Start accepts the job, but the job fails with InvalidArgument and a message equal to the
        // refusal. The busy flag is cleared and the file is left untouched.
        auto* rating = new SongRatingJob(db_, "11", 100, session_->catalogueSnapshot());
        QSignalSpy refused(rating, &Job::failed);
        QVERIFY(session_->Start(rating));
        QVERIFY(refused.wait(10000));
        const JobFailure failure = refused.first().first().value<JobFailure>();
        QCOMPARE(failure.kind, tldb::DbErrorKind::InvalidArgument);
        QCOMPARE(failure.message, session_->writeRefusal());
        QVERIFY(!session_->DbBusy);
        QCOMPARE(ReadFile(db_), bytes);

        // Read again, the same device says nothing new.
        QVERIFY(Finishes(session_->FillTree(BrowseMode::Playlists, true)));
        // The count stays at 1: the signal comes only when the refusal text changes, and a second
        // read gives the same text.
        QCOMPARE(changed.count(), 1);
    }

    // An iPod shuffle (iTunesSD only) is bound without a database; the
    // session knows at once that nothing may be written to it.
    void shuffleIsRefusedWhenFound() {
        // The iTunesDB written by init is removed, so only iTunesSD is left to find.
        QFile::remove(db_);
        WriteFile(root_ + "/iPod_Control/iTunes/iTunesSD", QByteArray(64, '\0'));
        *volumes_ = {{root_, true}};
        QSignalSpy bound(session_.get(), &LibrarySession::deviceBound);
        QSignalSpy changed(session_.get(), &LibrarySession::writeRefusalChanged);
        session_->ScanNow();
        QVERIFY(bound.wait(10000));
        // The device is bound even though no database path is set.
        QVERIFY(session_->DbPath().isEmpty());
        QVERIFY2(session_->writeRefusal().contains("shuffle"),
                 qPrintable(session_->writeRefusal()));
        QCOMPARE(changed.count(), 1);
    }

    // A hash58 device whose SysInfo names its GUID is edited as any other:
    // the rating reaches the file, and the file keeps a valid checksum.
    void hash58DeviceWithItsGuidIsEdited() {
        const QByteArray guid = QByteArray::fromHex("000A27001A2B3C4D");
        QDir().mkpath(root_ + "/iPod_Control/Device");
        WriteFile(root_ + "/iPod_Control/Device/SysInfo",
                  "ModelNumStr: xB029\nFirewireGuid: 0x000A27001A2B3C4D\n");
        QByteArray bytes =
            dbtest::DbImageBuilder()
                .HeaderSize(188)
                .Tracks({dbtest::Track(11).Title("One").Rating(20), dbtest::Track(12).Title("Two")})
                .Playlists({dbtest::Playlist("Library").Master().Items({11, 12})})
                .Build()
                .bytes;
        // The checksum is computed with the same GUID that SysInfo names, so the file starts out
        // valid for that device.
        tldb::WriteHash58(bytes, guid);
        QVERIFY(bind(bytes));
        QVERIFY(Finishes(session_->FillTree(BrowseMode::Playlists, true)));
        QVERIFY2(session_->writeRefusal().isEmpty(), qPrintable(session_->writeRefusal()));
        auto* rating = new SongRatingJob(db_, "11", 100, session_->catalogueSnapshot());
        QSignalSpy finished(rating, &Job::finished);
        QVERIFY(session_->Start(rating));
        QVERIFY(finished.wait(10000));
        const QByteArray after = ReadFile(db_);
        QVERIFY(after != bytes);
        // After the edit the bytes differ, and the checksum is still valid for the same GUID.
        QVERIFY(tldb::HasValidHash58(after, guid));
        // Read straight from the file without the session; the result is checked as a bool before
        // it is dereferenced.
        const tldb::DbResult<tldb::TrackList> tracks = tldb::ReadTrackList(db_);
        QVERIFY(tracks);
        QCOMPARE(tracks->songs.at(0).Rating, quint8(100));
    }

    // While the fill holds the library, each other entry point of the session returns null and
    // starts nothing.
    void oneJobHoldsTheLibraryAtATime() {
        QVERIFY(bind(Library().bytes));
        selectModeThread* fill = session_->FillTree(BrowseMode::Playlists, true);
        QVERIFY(fill != nullptr);
        QVERIFY(session_->FillSongList("Mix", BrowseMode::Playlists) == nullptr);
        QVERIFY(session_->FillTree(BrowseMode::Album, false) == nullptr);
        QVERIFY(session_->Backup() == nullptr);
        QVERIFY(session_->Restore() == nullptr);
        QVERIFY(session_->OpenDatabase(db_) == nullptr);
        QVERIFY(Finishes(fill));
        // Once the fill has ended, the same song-list fill is accepted.
        QVERIFY(Finishes(session_->FillSongList("Mix", BrowseMode::Playlists)));
    }

    void songListFillListsAPlaylistInTrackOrder() {
        QVERIFY(bind(Library().bytes));
        QVERIFY(Finishes(session_->FillTree(BrowseMode::Playlists, true)));
        ShowSelectSongThread* job = session_->FillSongList("Mix", BrowseMode::Playlists);
        QSignalSpy progress(job, &Job::progress);
        // The job is gone once its end has been reported; its rows are read then.
        std::vector<int> rows;
        connect(job, &Job::finished, this, [&] { rows = job->result().rows; });
        QVERIFY(Finishes(job));
        // Mix holds 13 and then 11, which in track order are SongList rows 0 and 2.
        QCOMPARE(rows, std::vector<int>({0, 2}));
        QCOMPARE(session_->PlaylistTrackIds(), QStringList({"11", "13"}));
        QVERIFY(session_->OrdinaryPlaylistShown());
        // The last progress report is 100 percent.
        QCOMPARE(progress.last().first().toInt(), 100);
    }

    // The third track chunk's size is broken: the fill fails with the
    // engine's kind and the offset of that chunk, and keeps no part of it.
    void brokenTrackChunkFailsTheFillWithItsOffset() {
        dbtest::BuiltDb db = Library();
        // Overwrites a word at 8 bytes into the third track chunk, so that chunk's size no longer
        // fits the file.
        db.SetU32(db.trackStarts[2] + 8, 0x7fffffff);
        QVERIFY(bind(db.bytes));
        JobFailure failure;
        QVERIFY(Fails(session_->FillTree(BrowseMode::Playlists, true), failure));
        QCOMPARE(failure.kind, tldb::DbErrorKind::Damaged);
        // The reported offset is the start of the broken chunk, not the place where the bad word
        // sits.
        QCOMPARE(failure.offset, db.trackStarts[2]);
        QVERIFY(failure.message.contains(QString::number(db.trackStarts[2])));
        QVERIFY(failure.userMessageKey.isEmpty());
        QVERIFY(session_->catalogue().SongList.empty());
        QVERIFY(session_->catalogue().PlaylistNames.isEmpty());
        // A damaged track keeps the binding, unlike a file that is no database at all (see the
        // next test).
        QCOMPARE(session_->DbPath(), db_);
        QVERIFY(!session_->DbBusy);
    }

    void fileThatIsNoDatabaseIsUnboundWithTheStatusKey() {
        QVERIFY(bind("this is no database"));
        JobFailure failure;
        QVERIFY(Fails(session_->FillTree(BrowseMode::Playlists, true), failure));
        QCOMPARE(failure.userMessageKey, kUnsupportedIpodMessage);
        QCOMPARE(failure.kind, tldb::DbErrorKind::Damaged);
        // A file that is no database is unbound, and the failure carries kUnsupportedIpodMessage
        // as its key.
        QVERIFY(session_->DbPath().isEmpty());
    }

    void openDatabaseBindsAChosenFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("finishes");
        QTest::addColumn<bool>("staysBound");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("songs");
        dbtest::BuiltDb broken = Library();
        // Breaks the second track chunk in the same way as in
        // brokenTrackChunkFailsTheFillWithItsOffset.
        broken.SetU32(broken.trackStarts[1] + 8, 0x7fffffff);
        // Has tracks but no playlists, so no titles are found and no tracks are read.
        const QByteArray untitled =
            dbtest::DbImageBuilder().Tracks({dbtest::Track(5).Title("Alone")}).Build().bytes;
        QTest::newRow("a library")
            << Library().bytes << true << true << QStringList({"Library", "Mix"}) << 3;
        // No titles: the tracks are not read.
        QTest::newRow("no playlist section") << untitled << true << true << QStringList() << 0;
        QTest::newRow("no database")
            << QByteArray("garbage") << false << false << QStringList() << 0;
        // Fails but stays bound, with nothing in the catalogue.
        QTest::newRow("a broken track") << broken.bytes << false << true << QStringList() << 0;
    }

    void openDatabaseBindsAChosenFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, finishes);
        QFETCH(bool, staysBound);
        QFETCH(QStringList, titles);
        QFETCH(int, songs);
        dbtest::TempDb file(bytes);
        // The path is bound at once, before the job has ended.
        OpenDatabaseJob* job = session_->OpenDatabase(file.path());
        QCOMPARE(session_->DbPath(), file.path());
        JobFailure failure;
        QCOMPARE(WaitForEnd(job, &failure), finishes ? End::Finished : End::Failed);
        // Garbage unbinds the path, while a broken track keeps it bound.
        QCOMPARE(session_->DbPath(), staysBound ? file.path() : QString());
        QCOMPARE(session_->catalogue().PlaylistNames, titles);
        QCOMPARE(int(session_->catalogue().SongList.size()), songs);
        // Only a file that is no database carries the status key; the broken track fails with an
        // empty key.
        if (!finishes)
            QCOMPARE(failure.userMessageKey, staysBound ? QString() : kUnsupportedIpodMessage);
    }

    void backupAndRestoreRunAsJobs() {
        const QByteArray first = Library().bytes;
        QVERIFY(bind(first));
        // Binding itself made the first backup copy.
        QCOMPARE(ReadFile(backup_), first);  // the first backup copy, at binding
        // With the backup gone, Restore fails as Io and leaves the database as it was.
        QFile::remove(backup_);
        JobFailure failure;
        QVERIFY(Fails(session_->Restore(), failure));
        QCOMPARE(failure.kind, tldb::DbErrorKind::Io);
        QCOMPARE(ReadFile(db_), first);

        QVERIFY(Finishes(session_->Backup()));
        QCOMPARE(ReadFile(backup_), first);
        // Changes the database so that the restore has something to undo.
        WriteFile(db_, "changed");
        QVERIFY(Finishes(session_->Restore()));
        QCOMPARE(ReadFile(db_), first);
        QCOMPARE(session_->DbPath(), db_);
    }

    void aCommandJobHoldsTheLibraryAndHandsBackItsReread() {
        QVERIFY(bind(Library().bytes));
        QVERIFY(Finishes(session_->FillTree(BrowseMode::Playlists, true)));
        const QByteArray oneTrack =
            dbtest::DbImageBuilder()
                .Tracks({dbtest::Track(40).Title("Only")})
                .Playlists({dbtest::Playlist("Library").Master().Items({40})})
                .Build()
                .bytes;
        // The snapshot is taken after the fill, so before carries the titles "Library" and "Mix".
        auto* job = new RewriteJob(db_, oneTrack, session_->catalogueSnapshot());
        QStringList idsWhenFinished;
        // When finished reaches this handler, the session's catalogue already holds the reread.
        connect(job, &Job::finished, this,
                [&] { idsWhenFinished = session_->catalogue().SongIds; });
        QVERIFY(session_->Start(job));
        QVERIFY(session_->DbBusy);
        // Refused while the first job holds the library.
        QVERIFY(!session_->Start(new RewriteJob(db_, {}, session_->catalogueSnapshot())));
        QVERIFY(Finishes(job));
        QCOMPARE(idsWhenFinished, QStringList({"40"}));
        // The titles are those from before: only the tracks were read again.
        QCOMPARE(session_->catalogue().PlaylistNames, QStringList({"Library", "Mix"}));
        QVERIFY(!session_->DbBusy);

        // A re-read that fails keeps the catalogue there was.
        auto* broken = new RewriteJob(db_, "no database", session_->catalogueSnapshot());
        // The second job writes bytes that are no database, so its reread fails.
        QVERIFY(session_->Start(broken));
        JobFailure failure;
        QVERIFY(Fails(broken, failure));
        // The failed job's reread is dropped, and the catalogue from the first RewriteJob stays in
        // place.
        QCOMPARE(session_->catalogue().SongIds, QStringList({"40"}));
    }

    // Another program commits to the bound database (the engine's writer, as
    // tracklark-db runs it): the session reads the file again and says so,
    // each time, though every commit replaces the file by a rename. Its own
    // commits raise no refresh.
    void anOutsideCommitRefreshesTheCatalogue() {
        QVERIFY(bind(Library().bytes));
        QVERIFY(Finishes(session_->FillTree(BrowseMode::Playlists, true)));
        QSignalSpy refreshed(session_.get(), &LibrarySession::catalogueRefreshed);
        // Reads SongList by index: index 1 is track 12 and index 2 is track 13.
        auto ratingOf = [this](int index) {
            return int(session_->catalogue().SongList.at(std::size_t(index)).Rating);
        };
        // SetSongRating writes the file directly, outside the session; the session has to notice
        // the change on its own.
        QVERIFY(tledit::SetSongRating(db_, "12", 80).ok);
        QVERIFY(refreshed.wait(10000));
        QCOMPARE(ratingOf(1), 80);
        QVERIFY(!session_->DbBusy);

        QVERIFY(tledit::SetSongRating(db_, "13", 20).ok);
        QVERIFY(refreshed.wait(10000));
        QCOMPARE(ratingOf(2), 20);
        // Two outside commits gave exactly two refreshes.
        QCOMPARE(refreshed.count(), 2);

        const QByteArray oneTrack =
            dbtest::DbImageBuilder()
                .Tracks({dbtest::Track(40).Title("Only")})
                .Playlists({dbtest::Playlist("Library").Master().Items({40})})
                .Build()
                .bytes;
        auto* own = new RewriteJob(db_, oneTrack, session_->catalogueSnapshot());
        QVERIFY(session_->Start(own));
        QVERIFY(Finishes(own));
        // Gives a refresh that must not come a second and a half to show up.
        QTest::qWait(1500);
        QCOMPARE(refreshed.count(), 2);
        // The session's own job still updated the catalogue, just without a refresh signal.
        QCOMPARE(session_->catalogue().SongIds, QStringList({"40"}));
    }

    void removalCancelsTheRunningFillAndEmptiesTheCatalogue() {
        // With 20000 tracks, the fill is still running when the removal is checked.
        QVERIFY(bind(dbtest::BuildSyntheticDatabase(20000)));
        selectModeThread* job = session_->FillTree(BrowseMode::Playlists, true);
        QSignalSpy finished(job, &Job::finished);
        QSignalSpy failed(job, &Job::failed);
        QSignalSpy cancelled(session_.get(), &LibrarySession::jobsCancelled);
        QSignalSpy removed(session_.get(), &LibrarySession::deviceRemoved);
        *volumes_ = {};
        // An empty volume list makes CheckRemoval see the device gone.
        session_->deviceMonitor()->CheckRemoval();
        // Counted without waiting: jobsCancelled and deviceRemoved are emitted within
        // CheckRemoval.
        QCOMPARE(cancelled.count(), 1);
        QCOMPARE(removed.count(), 1);
        QVERIFY(!session_->DbBusy);
        QVERIFY(session_->DbPath().isEmpty());
        // The cancelled body may still be running; the runner drains it within twenty seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!session_->runner().hasRunningJobs(), 20000);
        // Lets any queued end report be delivered before the counts are checked.
        QTest::qWait(20);
        QCOMPARE(finished.count() + failed.count(), 0);
        QVERIFY(session_->catalogue().SongList.empty());
        QVERIFY(session_->catalogue().PlaylistNames.isEmpty());
    }
};

// CoreTestMain declares this factory and runs the object it returns with QTest::qExec.
std::unique_ptr<QObject> MakeLibrarySessionTest() {
    return std::make_unique<LibrarySessionTest>();
}

#include "LibrarySessionTest.moc"

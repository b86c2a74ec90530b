// Add Song(s) as a job of the core: what the batch reports and in which order,
// the busy flag held meanwhile, the tracks read again at the end, the user's
// stop between commits, and the music files a choice of files and folders
// stands for.
#include "core/AddSongsJob.h"
#include "core/LibrarySession.h"
#include "core/MusicFilesOf.h"
#include "core/selectModeThread.h"
#include "db/CatalogueReaders.h"
#include "platform/FileNameBytes.h"
#include "platform/volumes/Volume.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/DbImageBuilder.h"
#include "tests/support/PcmWav.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <memory>

using namespace tlcore;

namespace {

using coretest::OneVolume;
using coretest::WriteFile;

// Qt cannot name a file that is not UTF-8; the system call can.
bool WriteBytesNamed(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    return fd >= 0 && ::write(fd, "x", 1) == 1 && ::close(fd) == 0;
}

QByteArray ShortWav() {
    return dbtest::PcmWav(8000, 1, 0.2);
}

// Every report of a job, worded for comparison, in the order it came. The
// runner deletes the job once it has ended, so what the test reads of it is
// kept here.
struct Reports {
    QStringList log;
    tledit::AddBatchResult result;
    bool failed = false;
};

std::shared_ptr<Reports> RecordReports(AddSongsJob* job, QObject* context) {
    auto reports = std::make_shared<Reports>();
    QStringList* log = &reports->log;
    QObject::connect(job, &AddSongsJob::planned, context,
                     [log](int count) { *log << QStringLiteral("planned %1").arg(count); });
    QObject::connect(job, &AddSongsJob::adding, context, [log](int index, const QString& name) {
        *log << QStringLiteral("adding %1 %2").arg(index).arg(name);
    });
    QObject::connect(job, &AddSongsJob::copied, context,
                     [log](const QString& name) { *log << "copied " + name; });
    QObject::connect(job, &AddSongsJob::refused, context,
                     [log](tledit::AddOutcome refusal, const QString& name) {
                         *log << QStringLiteral("refused %1 %2").arg(int(refusal)).arg(name);
                     });
    QObject::connect(job, &AddSongsJob::filesDone, context,
                     [log](int done) { *log << QStringLiteral("done %1").arg(done); });
    QObject::connect(job, &AddSongsJob::diskInfoChanged, context, [log] { *log << "disk"; });
    QObject::connect(job, &AddSongsJob::batchEnded, context, [log] { *log << "ended"; });
    QObject::connect(job, &Job::finished, context, [reports, job] {
        reports->result = job->result();
        reports->log << "finished";
    });
    QObject::connect(job, &Job::failed, context, [reports] {
        reports->failed = true;
        reports->log << "failed";
    });
    return reports;
}

}  // namespace

class AddSongsJobTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<LibrarySession> session_;
    QString root_, dbPath_, sources_;

    bool bind() {
        QSignalSpy bound(session_.get(), &LibrarySession::deviceBound);
        session_->ScanNow();
        if (!bound.wait(10000)) return false;
        // The titles and tracks, as the window's first fill reads them.
        selectModeThread* fill = session_->FillTree(BrowseMode::Playlists, true);
        if (fill == nullptr) return false;
        QSignalSpy filled(fill, &Job::finished);
        return filled.wait(10000) && session_->catalogue().SongList.size() == 2;
    }

    AddSongsJob::Input Input(const QStringList& sources) const {
        AddSongsJob::Input input;
        input.deviceRoot = root_;
        input.dbPath = dbPath_;
        input.sources = sources;
        input.folderName = QStringLiteral("F07");
        input.fileTypeTexts = {{tlmedia::MediaKind::Wav, QStringLiteral("WAV audio file")},
                               {tlmedia::MediaKind::Mp3, QStringLiteral("MPEG audio file")}};
        input.catalogue = session_->catalogueSnapshot();
        return input;
    }

    QString Source(const QString& name, const QByteArray& bytes) const {
        const QString path = sources_ + u'/' + name;
        WriteFile(path, bytes);
        return path;
    }

    QStringList MusicFilesOnDevice() const {
        return QDir(root_ + "/iPod_Control/Music/F07").entryList(QDir::Files | QDir::Hidden);
    }

    static QStringList Titles(const tldb::Catalogue& catalogue) {
        QStringList titles;
        for (const tldb::TSongInfo& song : catalogue.SongList)
            titles << song.Title();
        return titles;
    }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        root_ = dir_->path() + "/ipod";
        sources_ = dir_->path() + "/music";
        dbPath_ = root_ + "/iPod_Control/iTunes/iTunesDB";
        WriteFile(dbPath_,
                  dbtest::DbImageBuilder()
                      .Tracks({dbtest::Track(1).Title("One"), dbtest::Track(2).Title("Two")})
                      .Playlists({dbtest::Playlist("iPod").Master().Items({1, 2}),
                                  dbtest::Playlist("Mix").Items({2})})
                      .Build()
                      .bytes);
        session_ = std::make_unique<LibrarySession>(std::make_unique<OneVolume>(root_));
    }

    void cleanup() {
        session_.reset();
        dir_.reset();
    }

    // The window words the reports as they come, so their order is what the
    // user sees: the disk status is refreshed before a copy is noted after
    // it, a refused file counts as done, and the end comes after the last.
    void reportsEachFileInOrderAndRereadsTheTracks() {
        QVERIFY(bind());
        const QStringList sources = {Source("a.wav", ShortWav()), Source("notes.txt", "text"),
                                     Source("broken.wav", QByteArray(2000, 'x')),
                                     Source("b.wav", ShortWav())};
        AddSongsJob::Input input = Input(sources);
        input.targetPlaylist = QStringLiteral("Mix");
        auto* job = new AddSongsJob(std::move(input));
        const auto reports = RecordReports(job, this);
        QVERIFY(session_->Start(job));
        QVERIFY(session_->DbBusy);
        QVERIFY(!session_->Start(new AddSongsJob(Input(sources))));  // busy: refused
        QTRY_VERIFY_WITH_TIMEOUT(reports->log.contains("finished"), 20000);

        const QStringList expected = {
            "planned 3",
            "disk",
            "adding 0 a.wav",
            "disk",
            "copied a.wav",
            "done 1",
            QStringLiteral("refused %1 broken.wav").arg(int(tledit::AddOutcome::NotPlayable)),
            "done 2",
            "disk",
            "adding 2 b.wav",
            "disk",
            "copied b.wav",
            "done 3",
            "ended",
            "disk",
            "finished"};
        QCOMPARE(reports->log, expected);
        QVERIFY(!session_->DbBusy);
        QCOMPARE(Titles(session_->catalogue()), (QStringList{"One", "Two", "a", "b"}));
        QCOMPARE(session_->catalogue().PlaylistNames, (QStringList{"iPod", "Mix"}));
        const auto mix = tldb::ReadPlaylistItems(dbPath_, "Mix");
        QVERIFY(mix.ok());
        QCOMPARE(mix->trackIds, (QStringList{"2", "3", "4"}));
        QCOMPARE(MusicFilesOnDevice().size(), 2);
    }

    // Commits every file: the stop during the third keeps the first two, and
    // every music file left on the device is one the database names.
    void stopKeepsTheCommittedFilesAndLeavesNoOrphan() {
        QVERIFY(bind());
        QStringList sources;
        for (const char* name : {"1.wav", "2.wav", "3.wav", "4.wav"})
            sources << Source(name, ShortWav());
        AddSongsJob::Input input = Input(sources);
        input.filesPerCommit = 1;
        auto stopper = std::make_shared<std::function<void()>>();
        auto probes = std::make_shared<std::atomic<int>>(0);
        input.freeBytes = [stopper, probes](const QString&) {
            if (++*probes == 3) (*stopper)();  // the user's Cancel, as the third file begins
            return qint64(1) << 40;
        };
        auto* job = new AddSongsJob(std::move(input));
        *stopper = [job] { job->stop(); };
        const auto reports = RecordReports(job, this);
        QVERIFY(session_->Start(job));
        QTRY_VERIFY_WITH_TIMEOUT(reports->log.contains("finished"), 20000);

        const tledit::AddBatchResult& result = reports->result;
        QVERIFY(result.cancelled);
        QCOMPARE(result.AddedCount(), 2);
        QVERIFY(result.files[2].outcome != tledit::AddOutcome::Added);
        QCOMPARE(result.files[3].outcome, tledit::AddOutcome::NotReached);
        // A file stopped in its copy is no refusal to tell the user about.
        for (const QString& entry : reports->log)
            QVERIFY2(!entry.startsWith("refused"), qPrintable(entry));
        QCOMPARE(Titles(session_->catalogue()), (QStringList{"One", "Two", "1", "2"}));
        QStringList named;
        for (const tldb::TSongInfo& song : session_->catalogue().SongList) {
            if (song.Location().startsWith(":iPod_Control:Music:F07:"))
                named << song.Location().section(u':', -1);
        }
        QStringList onDevice = MusicFilesOnDevice();
        onDevice.sort();
        named.sort();
        QCOMPARE(onDevice, named);
    }

    // Nothing committed and the database refused: the job fails and the
    // catalogue stays as it was.
    void aBatchThatCannotOpenTheDatabaseFails() {
        QVERIFY(bind());
        const auto before = session_->catalogueSnapshot();
        WriteFile(dbPath_, QByteArray(64, 'z'));
        auto* job = new AddSongsJob(Input({Source("a.wav", ShortWav())}));
        const auto reports = RecordReports(job, this);
        QVERIFY(session_->Start(job));
        QTRY_VERIFY_WITH_TIMEOUT(reports->failed, 20000);
        QCOMPARE(session_->catalogueSnapshot(), before);
        QVERIFY(MusicFilesOnDevice().isEmpty());
    }

    // Folders stand for their music files at any depth, in name order as a
    // file manager lists them; other files are left out.
    void musicFilesOfFilesAndFolders() {
        const QString top = sources_ + "/album";
        for (const char* name :
             {"Track 10.wav", "track 2.MP3", "cover.jpg", "B/x.m4a", "a/z.mp4", "a/deep/y.wav"})
            WriteFile(top + "/" + name, "x");
        const QString single = Source("single.wav", "x");
        const QString other = Source("readme.txt", "x");
        QVERIFY(QFile::link(top, top + "/a/loop"));  // a link back up is not followed
        // A name that is not UTF-8 is listed as a name that opens the file.
        const QByteArray latin1Name = QFile::encodeName(top) + "/caf\xE9.wav";
        QVERIFY(WriteBytesNamed(latin1Name));
        const QString latin1Path = top + '/' + platform::DecodeFileName("caf\xE9.wav");

        const QStringList files = MusicFilesOf({single, other, top, sources_ + "/missing.wav"});
        ::unlink(latin1Name.constData());  // QTemporaryDir cannot remove it
        QCOMPARE(files, (QStringList{single, top + "/a/deep/y.wav", top + "/a/z.mp4",
                                     top + "/B/x.m4a", latin1Path, top + "/track 2.MP3",
                                     top + "/Track 10.wav", sources_ + "/missing.wav"}));
    }
};

std::unique_ptr<QObject> MakeAddSongsJobTest() {
    return std::make_unique<AddSongsJobTest>();
}

#include "AddSongsJobTest.moc"

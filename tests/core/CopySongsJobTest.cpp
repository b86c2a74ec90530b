// Copy To as a job of the core: the songs reported one by one, the bytes, the
// counts at the end, the busy flag held meanwhile, and the user's stop.
#include "core/CopySongsJob.h"
#include "core/LibrarySession.h"
#include "platform/volumes/Volume.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/DbImageBuilder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tlcore;

namespace {

using coretest::OneVolume;
using coretest::WriteFile;

// Builds one song to export with album "Album", artist "Artist" and a device path in colon form
// under F01 that names the given file. The tests write their music files under
// iPod_Control/Music/F01 with these same names, so a name with no file there gives a missing
// source.
tledit::ExportSong Song(const QString& title, const QString& deviceName) {
    return {{title, QStringLiteral("Album"), QStringLiteral("Artist")},
            QStringLiteral(":iPod_Control:Music:F01:") + deviceName};
}

}  // namespace

class CopySongsJobTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Made anew in init and reset in cleanup before the temporary folder is removed, so the
    // session never outlives the files it reads.
    std::unique_ptr<LibrarySession> session_;
    QString root_, target_;

    // Starts a scan and waits up to ten seconds for deviceBound. OneVolume offers root_ as the
    // only removable volume, so a scan can only bind that folder.
    bool bind() {
        QSignalSpy bound(session_.get(), &LibrarySession::deviceBound);
        session_->ScanNow();
        return bound.wait(10000);
    }

    // Every request copies from the bound device into target_ and joins the name parts with "-".
    // With Song's fields, the song "One" on "AAAA.mp3" becomes "One-Album-Artist.mp3", which keeps
    // the device file's extension.
    tledit::ExportRequest Request(std::vector<tledit::ExportSong> songs) const {
        tledit::ExportRequest request;
        request.deviceRoot = session_->IpodDrive();
        request.targetFolder = target_;
        request.rule.delimiter = QStringLiteral("-");
        request.songs = std::move(songs);
        return request;
    }

private slots:
    // The device gets a one-track database so that binding succeeds; each test then writes the
    // music files it needs.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        root_ = dir_->path() + "/ipod";
        target_ = dir_->path() + "/out";
        QDir().mkpath(target_);
        WriteFile(root_ + "/iPod_Control/iTunes/iTunesDB",
                  dbtest::DbImageBuilder()
                      .Tracks({dbtest::Track(1).Title("One")})
                      .Playlists({dbtest::Playlist("iPod").Master().Items({1})})
                      .Build()
                      .bytes);
        session_ = std::make_unique<LibrarySession>(std::make_unique<OneVolume>(root_));
    }

    void cleanup() {
        session_.reset();
        dir_.reset();
    }

    // The three songs plan 12 bytes: "first" is 5 and "second!" is 7, and the missing "NONE.mp3"
    // adds nothing. Two songs are copied and one fails as SourceMissing, yet all three are
    // reported as started.
    void reportsEachSongThenTheCounts() {
        WriteFile(root_ + "/iPod_Control/Music/F01/AAAA.mp3", "first");
        WriteFile(root_ + "/iPod_Control/Music/F01/BBBB.m4a", "second!");
        QVERIFY(bind());
        auto* job = new CopySongsJob(
            Request({Song("One", "AAAA.mp3"), Song("Gone", "NONE.mp3"), Song("Two", "BBBB.m4a")}));
        QVERIFY(session_->Start(job));
        QVERIFY(session_->DbBusy);
        QVERIFY(!session_->Start(new CopySongsJob(Request({}))));  // one job at a time
        // The spies are made after Start, yet exactly one planned report is expected. The job's
        // reports reach this thread only when finished.wait runs the event loop.
        QSignalSpy planned(job, &CopySongsJob::planned);
        QSignalSpy started(job, &CopySongsJob::songStarted);
        QSignalSpy bytes(job, &CopySongsJob::bytesCopied);
        tledit::ExportSummary summary;
        // The summary is read while finished is being delivered. The runner deletes a job once its
        // end has been reported, so job must not be used after the wait.
        connect(job, &Job::finished, this, [&] { summary = job->summary(); });
        QSignalSpy finished(job, &Job::finished);
        QVERIFY(finished.wait(10000));

        QVERIFY(!session_->DbBusy);
        QCOMPARE(planned.count(), 1);
        QCOMPARE(planned.first().at(0).toInt(), 3);
        QCOMPARE(planned.first().at(1).toLongLong(), 12);
        QCOMPARE(started.count(), 3);
        QCOMPARE(started.at(0).at(1).toString(), QStringLiteral("One-Album-Artist.mp3"));
        QCOMPARE(started.at(2).at(1).toString(), QStringLiteral("Two-Album-Artist.m4a"));
        QCOMPARE(bytes.last().first().toLongLong(), 12);
        QCOMPARE(summary.copied, 2);
        QCOMPARE(summary.failed, 1);
        QCOMPARE(summary.firstFailures.at(0).failure, tledit::ExportFailure::SourceMissing);
        // Hidden files are listed too, so a leftover temporary file would break the comparison.
        QCOMPARE(QDir(target_).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"One-Album-Artist.mp3", "Two-Album-Artist.m4a"}));
    }

    // Stopped right after it started: it still ends with `finished` and the
    // counts, and no file of the song it was copying is left.
    void stopEndsWithTheCountsAndNoPartialFile() {
        // Each source is 48 << 20 = 50,331,648 bytes, which is large enough that the stop lands
        // while a copy is still under way.
        const QByteArray big(48 << 20, 'x');
        for (const char* name : {"AAAA.mp3", "BBBB.mp3", "CCCC.mp3"})
            WriteFile(root_ + "/iPod_Control/Music/F01/" + name, big);
        QVERIFY(bind());
        auto* job = new CopySongsJob(
            Request({Song("One", "AAAA.mp3"), Song("Two", "BBBB.mp3"), Song("Three", "CCCC.mp3")}));
        QVERIFY(session_->Start(job));
        // The stop is asked for before the event loop has run even once.
        job->stop();
        tledit::ExportSummary summary;
        connect(job, &Job::finished, this, [&] { summary = job->summary(); });
        QSignalSpy finished(job, &Job::finished);
        QVERIFY(finished.wait(20000));

        QVERIFY(summary.cancelled);
        QVERIFY(summary.copied < 3);
        const QStringList left = QDir(target_).entryList(QDir::Files | QDir::Hidden);
        // The number of files left equals the copied count, and each one has the full size. So the
        // song being copied when the stop came left no partial file.
        QCOMPARE(left.size(), summary.copied);
        for (const QString& name : left)
            QCOMPARE(QFileInfo(target_ + "/" + name).size(), big.size());
        QVERIFY(!session_->DbBusy);
    }
};

// CoreTestMain declares this factory and runs the object it returns with QTest::qExec.
std::unique_ptr<QObject> MakeCopySongsJobTest() {
    return std::make_unique<CopySongsJobTest>();
}

#include "CopySongsJobTest.moc"

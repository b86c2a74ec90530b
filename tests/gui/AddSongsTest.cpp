// Add Song(s) from the window, as a user does it: the open dialog through the
// seam, the batch on a worker with its status texts in order, the busy flag
// refusing other commands meanwhile, the progress and Cancel in the status
// strip, the views refreshed at the end; and files and folders dropped onto
// the window from a file manager.
#include "tests/gui/GuiTestSupport.h"

#include "app/window/SongListModel.h"
#include "core/AddSongsJob.h"
#include "core/LibrarySession.h"
#include "db/CatalogueReaders.h"
#include "language/Multilanguage.h"
#include "tests/support/PcmWav.h"
#include "tests/support/SilentMp3.h"
#include "tools/CopyProgressStrip.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

using namespace guitest;
using tlcore::AddSongsJob;

namespace {

const char* const kAddKeys[] = {"Media File",
                                "Adding",
                                "file to your iPod",
                                "file(s) add complete",
                                "is not a playable music file",
                                "file can not be copied!",
                                "You do not have enough disk space,",
                                "file can not add!",
                                "AAC audio file",
                                "MPEG audio file",
                                "MPEG-4 video file",
                                "WAV audio file"};

QMap<QString, QByteArray> LanguageWithAddKeys() {
    QByteArray file = TestLanguageFile(QStringLiteral("Test"), QStringLiteral("E:"));
    for (const char* key : kAddKeys)
        file += QByteArray(key) + "=E:" + key + "\r\n";
    return {{QStringLiteral("Test.lng"), file}};
}

QByteArray ShortWav() {
    return dbtest::PcmWav(8000, 1, 0.2);
}

// The music files below the device's Music folder, relative to it.
QStringList MusicFiles(const QString& root) {
    const QString music = root + QStringLiteral("/iPod_Control/Music");
    QStringList files;
    QDirIterator it(music, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(music).relativeFilePath(it.next());
    files.sort();
    return files;
}

QStringList Titles(const TForm1& window) {
    QStringList titles;
    for (const tldb::TSongInfo& song : window.catalogue().SongList)
        titles << song.Title();
    return titles;
}

// The job the window has just started.
AddSongsJob* RunningAddJob(TForm1& window) {
    return window.session()->runner().findChild<AddSongsJob*>();
}

QMimeData* UrlsOf(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// A drag from a file manager entering the window; true when it is taken.
bool DragEnters(TForm1& window, QMimeData* data, Qt::DropActions actions) {
    QDragEnterEvent enter(QPoint(200, 200), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    return enter.isAccepted();
}

// The drag entering and dropped; true when the window took it (as a copy).
// Qt hands a drop only to the widget that took the drag's entry.
bool Drops(TForm1& window, QMimeData* data, Qt::DropActions actions) {
    if (!DragEnters(window, data, actions)) return false;
    QDropEvent drop(QPointF(200, 200), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

class WorldVolumes final : public platform::VolumeSource {
public:
    explicit WorldVolumes(std::shared_ptr<FakeWorld> world) : world_(std::move(world)) {}
    QList<platform::Volume> Volumes() const override { return world_->volumes; }

private:
    std::shared_ptr<FakeWorld> world_;
};

}  // namespace

class AddSongsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;
    QString root_, dbPath_;

    QString Source(const QString& name, const QByteArray& bytes) const {
        const QString path = env_->path("music/" + name);
        WriteFile(path, bytes);
        return path;
    }

private slots:
    void init() {
        env_ = std::make_unique<TestEnvironment>(LanguageWithAddKeys());
        tllang::LoadLanguage();
        root_ = env_->path("ipod");
        dbPath_ = MakeDevice(root_, SmallLibrary());
    }
    void cleanup() { env_.reset(); }

    // From the song list's menu with the playlist Mix shown: the dialog, the
    // batch with each step worded in the status line and the capacity text,
    // one box for the file that holds no audio, the other commands refused
    // while it runs, and at the end the root selected and the views
    // refreshed; the new songs are in the library and in Mix.
    void addFromTheDialogWhileAPlaylistIsShown() {
        std::unique_ptr<TForm1> window = env_->makeWindow();
        QVERIFY(BindAndWait(*window, *env_->world, root_));
        QVERIFY(SelectAndWait(*window, "Mix"));
        env_->dialogs.queueOpenFiles({Source("a.wav", ShortWav()), Source("notes.txt", "text"),
                                      Source("broken.wav", QByteArray(3000, 'x')),
                                      Source("b.mp3", dbtest::SilentMp3())});
        QSignalSpy status(window.get(), &TForm1::statusTextChanged);
        QSignalSpy finished(window.get(), &TForm1::commandFinished);
        const QString capacity = window->InfoMessage->text();

        window->menus().addSongs1->trigger();
        AddSongsJob* job = RunningAddJob(*window);
        QVERIFY(job != nullptr);
        QStringList barTexts, completions;
        connect(job, &AddSongsJob::adding, this,
                [&] { barTexts << window->CopyProgress->bar()->format(); });
        connect(job, &AddSongsJob::copied, this,
                [&] { completions << window->InfoMessage->text(); });
        QVERIFY(window->DbBusy);
        QVERIFY(!window->Panel2->isEnabled());
        QVERIFY(!window->ComboBox1->isEnabled());
        QVERIFY(!window->CopyProgress->isHidden());
        // Busy: neither Add entry opens another dialog.
        window->menus().ADD1->trigger();
        window->menus().N1->trigger();
        QCOMPARE(env_->dialogs.calls().size(), std::size_t(1));
        QVERIFY(finished.wait(20000));

        const platform::DialogCall call = env_->dialogs.calls().front();
        QCOMPARE(call.kind, platform::DialogCall::Kind::OpenFiles);
        QCOMPARE(call.caption, QString("E:Add Song(s)..."));
        QCOMPARE(call.filter, QString("E:Media File(*.mp3 *.m4a *.mp4 *.wav)"));
        QVERIFY(call.multiple);
        QStringList texts;
        for (const QList<QVariant>& change : status)
            texts << change.first().toString();
        QCOMPARE(texts, (QStringList{"E:Addinga.wavE:file to your iPod",
                                     "E:Addingb.mp3E:file to your iPod", ""}));
        QCOMPARE(barTexts, (QStringList{"1 / 3", "3 / 3"}));
        QCOMPARE(completions.size(), 2);
        QCOMPARE(completions[0], capacity + "   a.wavE:file(s) add complete");
        QCOMPARE(completions[1], capacity + "   b.mp3E:file(s) add complete");
        QCOMPARE(env_->dialogs.messages(),
                 QStringList{"broken.wav E:is not a playable music file"});

        QVERIFY(!window->DbBusy);
        QVERIFY(window->Panel2->isEnabled());
        QVERIFY(window->ComboBox1->isEnabled());
        QVERIFY(window->CopyProgress->isHidden());
        QCOMPARE(window->TreeView1->currentItem(), window->rootNode());
        QCOMPARE(window->songListModel()->rowCount(), 0);
        QCOMPARE(Titles(*window), (QStringList{"One", "Two", "Three", "Four", "a", "b"}));
        QCOMPARE(MusicFiles(root_).size(), 2);
        QCOMPARE(MusicFiles(root_)[0].section(u'/', 0, 0),
                 MusicFiles(root_)[1].section(u'/', 0, 0));

        QVERIFY(SelectAndWait(*window, "Mix"));
        QCOMPARE(SongColumn(*window, 0).mid(2), (QStringList{"a", "b"}));
    }

    // In a mode other than the playlists', nothing but the master playlist
    // receives the songs, and the tree is filled again: a new file type
    // brings its group.
    void addInAnotherModeFillsTheTreeAgain() {
        std::unique_ptr<TForm1> window = env_->makeWindow();
        QVERIFY(BindAndWait(*window, *env_->world, root_));
        QVERIFY(SelectAndWait(*window, "Mix"));
        QVERIFY(PickModeAndWait(*window, 4));
        QVERIFY(!ChildTexts(*window).contains("E:WAV audio file"));
        env_->dialogs.queueOpenFiles({Source("c.WAV", ShortWav())});
        QSignalSpy filled(window.get(), &TForm1::treeFillFinished);
        window->menus().ADD1->trigger();
        QVERIFY(QTest::qWaitFor([&] { return filled.count() > 0; }, 20000));

        QVERIFY(ChildTexts(*window).contains("E:WAV audio file"));
        QCOMPARE(window->ComboBox1->currentIndex(), 4);
        const auto mix = tldb::ReadPlaylistItems(dbPath_, "Mix");
        QVERIFY(mix.ok());
        QCOMPARE(mix->trackIds, (QStringList{"13", "11"}));
        const auto master = tldb::ReadPlaylistItems(dbPath_, "Library");
        QVERIFY(master.ok());
        QCOMPARE(master->trackIds.size(), 5);
        QVERIFY(MusicFiles(root_).constFirst().endsWith(".wav"));  // the extension in lower case
    }

    // Cancel in the status strip while the second file is about to be
    // copied: the batch stops, the copy of the first (not committed yet) is
    // removed again, the database is as it was, and no box tells of a
    // failure.
    void cancelInTheStatusStripLeavesNoFileBehind() {
        auto release = std::make_shared<QSemaphore>();
        auto probes = std::make_shared<std::atomic<int>>(0);
        TForm1::Seams seams;
        seams.volumes = std::make_unique<WorldVolumes>(env_->world);
        seams.measureDrive = [release, probes](const QString&) {
            // The batch's own measurement runs on its worker: the second one
            // waits there until the test has pressed Cancel.
            if (QThread::currentThread() != qApp->thread() && ++*probes == 2)
                release->tryAcquire(1, 10000);
            return TForm1::DriveSpace{1000000000, 500000000};
        };
        auto window = std::make_unique<TForm1>(std::move(seams));
        QVERIFY(BindAndWait(*window, *env_->world, root_));
        const QByteArray before = ReadFile(dbPath_);
        env_->dialogs.queueOpenFiles({Source("1.wav", ShortWav()), Source("2.wav", ShortWav()),
                                      Source("3.wav", ShortWav())});
        QSignalSpy finished(window.get(), &TForm1::commandFinished);
        window->menus().ADD1->trigger();
        AddSongsJob* job = RunningAddJob(*window);
        QVERIFY(job != nullptr);
        QSignalSpy copied(job, &AddSongsJob::copied);
        QVERIFY(copied.wait(10000));
        QPushButton* cancel = window->CopyProgress->cancelButton();
        QVERIFY(!window->CopyProgress->isHidden());
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!cancel->isEnabled());
        release->release();
        QVERIFY(finished.wait(20000));

        QCOMPARE(ReadFile(dbPath_), before);
        QCOMPARE(MusicFiles(root_), QStringList());
        QCOMPARE(env_->dialogs.messages(), QStringList());
        QCOMPARE(Titles(*window), (QStringList{"One", "Two", "Three", "Four"}));
        QVERIFY(window->CopyProgress->isHidden());
        QVERIFY(window->Panel2->isEnabled());
        QVERIFY(!window->DbBusy);
    }

    void dropOfFilesOrAFolder_data() {
        QTest::addColumn<QStringList>("made");     // files made under music/
        QTest::addColumn<QStringList>("dropped");  // what is dropped, under music/
        QTest::addColumn<QStringList>("added");    // the titles added, in order
        QTest::newRow("files, in the order dropped")
            << QStringList{"x.wav", "y.txt", "w.wav"} << QStringList{"x.wav", "y.txt", "w.wav"}
            << QStringList{"x", "w"};
        QTest::newRow("a folder, its music at any depth in name order")
            << QStringList{"album/2 two.wav", "album/10 ten.wav", "album/cover.jpg",
                           "album/Sub/1 one.wav", "album/a/0 zero.wav"}
            << QStringList{"album"} << QStringList{"2 two", "10 ten", "0 zero", "1 one"};
    }

    void dropOfFilesOrAFolder() {
        QFETCH(QStringList, made);
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, added);
        for (const QString& name : made)
            Source(name, name.endsWith(".wav") ? ShortWav() : QByteArray("other"));
        QStringList paths;
        for (const QString& name : dropped)
            paths << env_->path("music/" + name);
        std::unique_ptr<TForm1> window = env_->makeWindow();
        QVERIFY(BindAndWait(*window, *env_->world, root_));
        const std::unique_ptr<QMimeData> data(UrlsOf(paths));
        QSignalSpy finished(window.get(), &TForm1::commandFinished);

        QVERIFY(Drops(*window, data.get(), Qt::CopyAction | Qt::MoveAction));
        QVERIFY(finished.wait(20000));

        QCOMPARE(Titles(*window), QStringList({"One", "Two", "Three", "Four"}) + added);
        QCOMPARE(MusicFiles(root_).size(), added.size());
        for (const QString& name : made)
            QVERIFY2(QFile::exists(env_->path("music/" + name)),
                     qPrintable(name));  // copied, not moved
    }

    // A file whose name is not UTF-8, dropped from a file manager (the URL
    // carries the name's bytes), is added under the name a person sees.
    void dropOfAFileNamedInAnotherEncoding() {
        QDir().mkpath(env_->path("music"));
        const QByteArray raw = QFile::encodeName(env_->path("music")) + "/caf\xE9.wav";
        const QByteArray wav = ShortWav();
        const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, wav.constData(), size_t(wav.size())), ssize_t(wav.size()));
        ::close(fd);
        std::unique_ptr<TForm1> window = env_->makeWindow();
        QVERIFY(BindAndWait(*window, *env_->world, root_));
        QMimeData data;
        data.setUrls({QUrl::fromEncoded("file://" + raw.toPercentEncoding("/"))});
        QSignalSpy finished(window.get(), &TForm1::commandFinished);

        QVERIFY(Drops(*window, &data, Qt::CopyAction));
        QVERIFY(finished.wait(20000));
        ::unlink(raw.constData());  // QTemporaryDir cannot remove it
        QCOMPARE(Titles(*window).value(4), QStringView(u"caf\uFFFD").toString());
        QCOMPARE(MusicFiles(root_).size(), 1);
    }

    // No database, a drag that can only move, a drag of no local file, or a
    // batch already running: the window takes nothing; a dialog cancelled
    // starts nothing.
    void dragsAndAddsThatAreRefused() {
        std::unique_ptr<TForm1> window = env_->makeWindow();
        const std::unique_ptr<QMimeData> files(UrlsOf({Source("a.wav", ShortWav())}));
        QVERIFY(!Drops(*window, files.get(), Qt::CopyAction));
        window->menus().N1->trigger();  // no database: no dialog
        QCOMPARE(env_->dialogs.calls().size(), std::size_t(0));

        QVERIFY(BindAndWait(*window, *env_->world, root_));
        QVERIFY(!Drops(*window, files.get(), Qt::MoveAction));
        QMimeData remote;
        remote.setUrls({QUrl("https://example.org/a.wav")});
        QVERIFY(!Drops(*window, &remote, Qt::CopyAction));

        window->menus().N1->trigger();  // the dialog, cancelled
        QCOMPARE(env_->dialogs.calls().size(), std::size_t(1));
        QVERIFY(!window->DbBusy);

        QSignalSpy finished(window.get(), &TForm1::commandFinished);
        QVERIFY(Drops(*window, files.get(), Qt::CopyAction));
        QVERIFY(!Drops(*window, files.get(), Qt::CopyAction));  // busy
        QVERIFY(finished.wait(20000));
        QCOMPARE(Titles(*window), (QStringList{"One", "Two", "Three", "Four", "a"}));
    }
};

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AddSongsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AddSongsTest.moc"

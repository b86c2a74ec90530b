/*
 * Drives tlapp::RunStartup through StartupSeams, so each test controls the program folder, the
 * dialogs, the single-instance name, the main-window factory and the event loop. Each test then
 * checks the windows created, the dialogs recorded, the files written and whether the lock is
 * free. init gives every test a fresh temporary folder, a unique instance name and a fixed system
 * language id; cleanup deletes that instance's lock file and passes empty values to the overrides.
 * A rival copy is played either by a child process or by a second SingleInstance holding the lock.
 * The last two tests start the built program itself as a child, with an offscreen display and a
 * private runtime folder, and read its lock from /proc/locks.
 */
#include "app/Startup.h"
#include "app/window/TForm1.h"
#include "language/Multilanguage.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SingleInstance.h"
#include "platform/SystemLanguage.h"
#include "tests/platform/LockHoldingChild.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <sys/stat.h>

using tlapp::RunStartup;
using tlapp::StartupSeams;
using tlapp::TForm1;

namespace {

// Yields the marker "<missing>" rather than empty bytes when the file cannot be opened, so a
// comparison with expected contents fails visibly and an absent file is not mistaken for an empty
// one.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// True only when the file opens for writing and every byte goes out; a short write counts as
// failure.
bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Whether process `pid` holds a flock on the file `path`, read from
// /proc/locks without taking any lock ourselves (probing by locking would make
// the program see a rival copy).
bool holdsFlockOn(qint64 pid, const QString& path) {
    struct stat info {};
    // A path that cannot be stat'ed has no inode to look for, so it counts as not locked.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return false;
    // The lock table names a file as device:inode, so only the tail is matched; inode 10953647
    // gives ":10953647".
    const QByteArray inodeSuffix = ':' + QByteArray::number(quint64(info.st_ino));
    const QList<QByteArray> lines = readAll(QStringLiteral("/proc/locks")).split('\n');
    for (const QByteArray& line : lines) {
        // "1: FLOCK  ADVISORY  WRITE 21590 fe:00:10953647 0 EOF"
        const QList<QByteArray> fields = line.simplified().split(' ');
        // After simplified() collapses runs of spaces, field 1 is the lock type, field 4 the
        // owning pid and field 5 the device:inode pair; the size check skips short lines such as
        // the empty last one.
        if (fields.size() > 5 && fields[1] == "FLOCK" && fields[4] == QByteArray::number(pid) &&
            fields[5].endsWith(inodeSuffix))
            return true;
    }
    return false;
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test. A new QTemporaryDir makes each program folder start empty, the UUID
    // keeps the lock name apart from other runs and from the real program, and the fixed language
    // id keeps results independent of the host's locale.
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        instanceName_ =
            QStringLiteral("TrackLarkTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        platform::OverrideSystemLanguageId(platform::LanguageId{9, 1});
        windowsCreated_ = 0;
    }

    // Runs after every test, deleting the lock file derived from this test's instance name and
    // handing empty values to the folder and language overrides.
    void cleanup() {
        QFile::remove(platform::SingleInstance(instanceName_).lockFilePath());
        platform::OverrideProgramFolder(QString());
        platform::OverrideSystemLanguageId(std::nullopt);
    }

    // Without a language folder, startup returns 0 having created no window, shown no dialog and
    // written nothing; a successful acquire afterwards proves no lock is left held.
    void withoutLanguageFolderNothingHappens() {
        QCOMPARE(RunStartup(seams()), 0);
        QCOMPARE(windowsCreated_, 0);
        QVERIFY(dialogs_.calls().empty());
        QVERIFY(QDir(folder_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY2(platform::SingleInstance(instanceName_).acquire(), "the lock was never taken");
    }

    // For this test to pass, startup must find the language through the folder spelled "lang", and
    // the lookup of "warning!" must reach the key WARNING!.
    void firstCopyLoadsTheLanguageAndShowsTheMainWindow() {
        makeLanguage("lang", "[Default]\nLanguage=Test\n", "Test.lng",
                     "[Strings]\nWARNING!=Achtung!\n");
        bool checkedInLoop = false;
        StartupSeams s = seams();
        // Replaces the event loop with a probe, so the window, titles, translation and lock are
        // checked while the loop would be running; returning 0 then lets startup finish.
        s.runEventLoop = [&] {
            checkedInLoop = true;
            const QWidgetList windows = QApplication::topLevelWidgets();
            const auto form = std::find_if(windows.begin(), windows.end(), [](QWidget* w) {
                return qobject_cast<TForm1*>(w) != nullptr;
            });
            // QVERIFY and QCOMPARE return from the function they sit in when they fail; an
            // immediately called void lambda gives them a place to return from while the outer
            // lambda still returns an int.
            [&] {
                QVERIFY(form != windows.end());
                QVERIFY((*form)->isVisible());
                QCOMPARE((*form)->windowTitle(), QStringLiteral("Track Lark"));
                QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Track Lark"));
                QCOMPARE(tllang::Translate(QStringLiteral("warning!")), QStringLiteral("Achtung!"));
                // acquire must fail here, because startup holds the lock for as long as its event
                // loop runs.
                QVERIFY2(!platform::SingleInstance(instanceName_).acquire(),
                         "the lock is held while the window runs");
            }();
            return 0;
        };
        QCOMPARE(RunStartup(s), 0);
        // Confirms the probe ran at all; otherwise the assertions inside it would be skipped
        // without notice.
        QVERIFY(checkedInLoop);
        QCOMPARE(windowsCreated_, 1);
        QVERIFY(dialogs_.calls().empty());
        // Once runEventLoop returns, startup must have released the lock so that a new acquire
        // succeeds.
        QVERIFY2(platform::SingleInstance(instanceName_).acquire(), "released after the loop");
    }

    // With the language id set to {4, 2}, the expected Lang.ini names CHINESE_SIMPLIFIED in CRLF
    // lines. The single dialog must be a topmost warning message whose text and caption are the
    // translations from the .lng file. Ending the child then frees the lock, and a further run
    // shows the main window with no dialog.
    void secondCopyWarnsAndEndsLeavingTheFirstAlone() {
        // No language stored yet: the second copy still writes the derived one.
        makeLanguage("Lang", QByteArray(), "chinese_simplified.lng",
                     "[Strings]\n"
                     "WARNING!=警告！\n"
                     "You have the program running all ready!=程序已经在运行了！\n");
        platform::OverrideSystemLanguageId(platform::LanguageId{4, 2});
        // A separate process holds the lock, as a running first copy would.
        LockHoldingChild firstCopy(instanceName_);
        QVERIFY(firstCopy.locked());

        QCOMPARE(RunStartup(seams()), 0);

        QCOMPARE(windowsCreated_, 0);
        const std::vector<platform::DialogCall> calls = dialogs_.calls();
        QCOMPARE(calls.size(), std::size_t{1});
        QCOMPARE(calls[0].kind, platform::DialogCall::Kind::Message);
        QCOMPARE(calls[0].text, QStringLiteral("程序已经在运行了！"));
        QCOMPARE(calls[0].caption, QStringLiteral("警告！"));
        QCOMPARE(calls[0].icon, platform::MessageIcon::Warning);
        QVERIFY(calls[0].topmost);
        QCOMPARE(readAll(folder_->filePath(QStringLiteral("Lang/Lang.ini"))),
                 QByteArray("[Default]\r\nLanguage=CHINESE_SIMPLIFIED\r\n"));
        QVERIFY2(!platform::SingleInstance(instanceName_).acquire(),
                 "the first copy still holds its lock");

        // end() stops the child so its lock goes away; clearing dialogs_ lets the next check see
        // only the calls of the coming run.
        firstCopy.end();
        dialogs_.clear();
        StartupSeams s = seams();
        s.runEventLoop = [] { return 0; };
        QCOMPARE(RunStartup(s), 0);
        QCOMPARE(windowsCreated_, 1);
        QVERIFY(dialogs_.calls().empty());
    }

    // Here the rival lock is taken within this process by a second SingleInstance. With a language
    // file holding no strings, the warning still appears once, but with empty text and caption.
    void secondCopyWithoutTheKeysShowsAnEmptyBox() {
        makeLanguage("Lang", "[Default]\nLanguage=Empty\n", "Empty.lng", "[Strings]\n");
        platform::SingleInstance firstCopy(instanceName_);
        QVERIFY(firstCopy.acquire());
        QCOMPARE(RunStartup(seams()), 0);
        QCOMPARE(dialogs_.calls().size(), std::size_t{1});
        QCOMPARE(dialogs_.calls()[0].text, QString());
        QCOMPARE(dialogs_.calls()[0].caption, QString());
    }

    // Tests the main window on its own, without startup. Its height must equal the designed client
    // height, its width may grow past the designed width, and the centre check allows 2 pixels of
    // horizontal plus vertical offset for rounding.
    void mainWindowHasItsDesignedSizeAndIsCentred() {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Track Lark"));
        QCOMPARE(form.height(), TForm1::DesignedClientHeight);
        QVERIFY(form.width() >= TForm1::DesignedClientWidth);
        // Frame width minus client width is the border thickness, so MinimumWindowWidth includes
        // the borders; with 8 pixels of border, the client minimum must be MinimumWindowWidth - 8.
        const int frameWidth = form.frameGeometry().width() - form.width();
        QCOMPARE(form.minimumWidth() + frameWidth, TForm1::MinimumWindowWidth);
        const QPoint offset =
            form.frameGeometry().center() - form.screen()->availableGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2, "centred on the screen");
    }

    // Copies the built binary named by TRACKLARK_PROGRAM into the empty temporary folder, so its
    // program folder has no language folder; it must exit normally with 0 and leave nothing beside
    // itself.
    void realProgramWithoutLanguageFolderEndsAtOnce() {
        const QString program = folder_->filePath(QStringLiteral("tracklark"));
        QVERIFY(QFile::copy(QStringLiteral(TRACKLARK_PROGRAM), program));
        QProcess process;
        process.setProcessEnvironment(programEnvironment());
        process.start(program, {});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(QDir(folder_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("tracklark")});
    }

    // With ENGLISH.lng copied in, the real program must write Lang.ini naming ENGLISH and hold a
    // flock on TrackLark.lock in runtime_ while it runs. After the kill, a SingleInstance named
    // TrackLark is built with XDG_RUNTIME_DIR pointing at runtime_, so it resolves to the same
    // file. Its acquire must succeed, because a flock disappears once every descriptor of the dead
    // process is closed.
    void realProgramHoldsTheLockUntilItEnds() {
        const QString program = folder_->filePath(QStringLiteral("tracklark"));
        QVERIFY(QFile::copy(QStringLiteral(TRACKLARK_PROGRAM), program));
        QVERIFY(QDir().mkpath(folder_->filePath(QStringLiteral("Lang"))));
        QVERIFY(QFile::copy(QStringLiteral(TRACKLARK_LANG_SOURCE_DIR "/ENGLISH.lng"),
                            folder_->filePath(QStringLiteral("Lang/ENGLISH.lng"))));
        QProcess process;
        process.setProcessEnvironment(programEnvironment());
        process.start(program, {});
        QVERIFY(process.waitForStarted(60000));
        const QString lockFile = runtime_.filePath(QStringLiteral("TrackLark.lock"));
        // Polls until the lock shows in /proc/locks or 60 seconds pass, since the program takes
        // the lock some time after it starts.
        QTRY_VERIFY_WITH_TIMEOUT(holdsFlockOn(process.processId(), lockFile), 60000);
        QCOMPARE(readAll(folder_->filePath(QStringLiteral("Lang/Lang.ini"))),
                 QByteArray("[Default]\r\nLanguage=ENGLISH\r\n"));

        process.kill();  // no chance to unlock anything itself
        QVERIFY(process.waitForFinished(60000));
        // The variable is restored right after acquire and before any assertion, because a failing
        // QCOMPARE returns at once and would leave the changed value for later tests.
        const bool hadRuntimeDir = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        const QByteArray oldRuntimeDir = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
        platform::SingleInstance next(QStringLiteral("TrackLark"));
        const bool acquired = next.acquire();
        if (hadRuntimeDir)
            qputenv("XDG_RUNTIME_DIR", oldRuntimeDir);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        // Checks that the overridden runtime folder really steered the path, so the acquire tested
        // the program's own lock file.
        QCOMPARE(next.lockFilePath(), lockFile);
        QVERIFY2(acquired, "the lock went with the killed process");
    }

private:
    // Default seams: the temporary program folder, the scripted dialogs, the unique instance name,
    // a factory that counts the windows it makes, and an event loop that returns 0 at once.
    StartupSeams seams() {
        StartupSeams s;
        s.programFolder = folder_->path();
        s.dialogs = &dialogs_;
        s.instanceName = instanceName_;
        s.createMainWindow = [this] {
            ++windowsCreated_;
            return std::make_unique<TForm1>();
        };
        s.runEventLoop = [] { return 0; };
        return s;
    }

    // An empty `settings` skips Lang.ini altogether, so a test can check that startup creates the
    // file; the strings file is always written.
    void makeLanguage(const char* folder, const QByteArray& settings, const char* file,
                      const QByteArray& strings) {
        const QString dir = folder_->filePath(QString::fromLatin1(folder));
        QVERIFY(QDir().mkpath(dir));
        if (!settings.isEmpty()) QVERIFY(writeAll(dir + QStringLiteral("/Lang.ini"), settings));
        QVERIFY(writeAll(dir + u'/' + QString::fromLatin1(file), strings));
    }

    // The real program with its own lock folder and no display.
    QProcessEnvironment programEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // offscreen lets the program create its window with no display present.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A private runtime folder puts the program's lock file inside runtime_, apart from any
        // real copy's lock.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        // LC_ALL and LC_MESSAGES take precedence over LANG in locale lookup, so both are removed
        // to let en_US.UTF-8 decide.
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        return env;
    }

    // Held through a pointer so init can swap in a fresh, empty folder before each test; runtime_
    // below lives as long as the test object.
    std::unique_ptr<QTemporaryDir> folder_;
    QTemporaryDir runtime_;
    QString instanceName_;
    // Stands in for real message boxes; the calls it records are read back through calls().
    platform::ScriptedDialogs dialogs_;
    // Counts createMainWindow calls made through seams(); init resets it.
    int windowsCreated_ = 0;
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"

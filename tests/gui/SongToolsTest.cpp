// The song tools of the window: the Copy To dialog (its captions, the folder
// check and the folder dialog through the seam, the choice it hands on), the
// copy itself from the window with its status texts and end message, and the
// donation window's two variants, opened pages included (through a seam that
// opens nothing).
#include "tests/gui/GuiTestSupport.h"

#include "language/Multilanguage.h"
#include "platform/SystemLanguage.h"
#include "platform/UrlOpener.h"
#include "tools/CopyProgressStrip.h"
#include "tools/TCopySongs.h"
#include "tools/TDonateWin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using namespace guitest;
using tltools::TCopySongs;
using tltools::TDonateWin;

namespace {

// The keys of these windows, each shown as "E:" + key like the rest of the
// test language.
const char* const kToolKeys[] = {"Save Path :",
                                 "Browse",
                                 "Song Name",
                                 "Title",
                                 "Ablum",
                                 "Artist",
                                 "None",
                                 "Space",
                                 "Delimiter :",
                                 "Overwrite the existing file",
                                 "OK",
                                 "Cancel",
                                 "Copy Songs To",
                                 "Browse for Folder!",
                                 "Save path does not exist!",
                                 "Copying",
                                 "file to your Disk!",
                                 "Songs copied:",
                                 "Songs not copied:",
                                 "The song's file is missing on the iPod.",
                                 "Donate",
                                 "Select Country",
                                 "China",
                                 "Other Country"};

// Starts from the shared test language, where each text reads as "E:" plus its key, and appends
// one "key=E:key" line per entry of kToolKeys with CRLF endings, so the key "Browse" shows as
// "E:Browse"; the map holds the single file Test.lng that TestEnvironment receives.
QMap<QString, QByteArray> LanguageWithToolKeys() {
    QByteArray file = TestLanguageFile(QStringLiteral("Test"), QStringLiteral("E:"));
    for (const char* key : kToolKeys)
        file += QByteArray(key) + "=E:" + key + "\r\n";
    return {{QStringLiteral("Test.lng"), file}};
}

// Appends each URL it is asked to open to opened, in call order, and reports success without
// opening anything, so the donation tests can see which pages the pictures asked for.
class RecordingUrlOpener final : public platform::UrlOpener {
public:
    bool openUrl(const QUrl& url) override {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

}  // namespace

class SongToolsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;

private slots:
    // Runs before each test: a fresh TestEnvironment carrying Test.lng, then LoadLanguage once
    // that environment exists, so every dialog a test builds afterwards reads its captions from
    // the file.
    void init() {
        env_ = std::make_unique<TestEnvironment>(LanguageWithToolKeys());
        tllang::LoadLanguage();
    }
    // Drops the system language override the donation tests set before the environment goes, so no
    // later test inherits a chosen language.
    void cleanup() {
        platform::OverrideSystemLanguageId(std::nullopt);
        env_.reset();
    }

    void copyDialogCaptionsComeFromTheLanguageFile() {
        TCopySongs dialog;
        QCOMPARE(dialog.StaticText1->text(), QString("E:Save Path :"));
        QCOMPARE(dialog.GroupBox1->title(), QString("E:Song Name"));
        // The lists mix translated entries with literal ones: ComboBox4 holds "E:Space" at index 1
        // but a bare "&" at index 4; the name combos start on Ablum and Artist, and overwrite
        // starts checked.
        QCOMPARE(dialog.ComboBox1->count(), 3);
        QCOMPARE(dialog.ComboBox2->itemText(3), QString("E:None"));
        QCOMPARE(dialog.ComboBox2->currentText(), QString("E:Ablum"));
        QCOMPARE(dialog.ComboBox3->currentText(), QString("E:Artist"));
        QCOMPARE(dialog.ComboBox4->itemText(1), QString("E:Space"));
        QCOMPARE(dialog.ComboBox4->itemText(4), QString("&"));
        QCOMPARE(dialog.CheckBox1->text(), QString("E:Overwrite the existing file"));
        QVERIFY(dialog.CheckBox1->isChecked());
        QCOMPARE(dialog.Button3->text(), QString("E:Cancel"));
    }

    // A folder that does not exist: the message, the dialog stays, no copy.
    void missingSavePathShowsTheMessageAndKeepsTheDialog() {
        TCopySongs dialog;
        QSignalSpy requested(&dialog, &TCopySongs::copyRequested);
        dialog.show();
        // A path under the environment that is never created, so the folder check behind OK must
        // fail.
        dialog.savePath1->setText(env_->path("no such folder"));
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        // The message goes through the dialog seam, so env_->dialogs records its text; exactly one
        // message and no copyRequested means OK stopped at the check.
        QCOMPARE(env_->dialogs.messages(), QStringList{"E:Save path does not exist!"});
        QVERIFY(dialog.isVisible());
        QCOMPARE(requested.count(), 0);
    }

    void browseAsksTheSeamAndOkHandsOnTheChoice() {
        const QString folder = env_->path("music");
        QDir().mkpath(folder);
        TCopySongs dialog;
        dialog.show();
        // The folder dialog must be asked to start at the path the field showed before browsing.
        const QString before = dialog.savePath1->text();
        // Only one answer is queued; the second Browse click below finds none, which the seam
        // reports as a cancelled folder dialog.
        env_->dialogs.queueFolder(folder);
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
        const std::vector<platform::DialogCall> calls = env_->dialogs.calls();
        QCOMPARE(calls.size(), std::size_t(1));
        QCOMPARE(calls[0].kind, platform::DialogCall::Kind::Folder);
        QCOMPARE(calls[0].caption, QString("E:Browse for Folder!"));
        QCOMPARE(calls[0].folder, before);
        QCOMPARE(dialog.savePath1->text(), folder);

        // A cancelled folder dialog leaves the path as it is.
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
        QCOMPARE(dialog.savePath1->text(), folder);

        // The three name combos become the rule's parts in order: ComboBox1 index 2 gives Artist,
        // ComboBox2 index 3 gives None and ComboBox3 index 0 gives Title; ComboBox4 index 4 is the
        // & delimiter.
        dialog.ComboBox1->setCurrentIndex(2);
        dialog.ComboBox2->setCurrentIndex(3);
        dialog.ComboBox3->setCurrentIndex(0);
        dialog.ComboBox4->setCurrentIndex(4);
        dialog.CheckBox1->setChecked(false);
        QSignalSpy requested(&dialog, &TCopySongs::copyRequested);
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        QCOMPARE(requested.count(), 1);
        // The choice travels as the signal's first argument, wrapped in a QVariant.
        const auto choice = requested.first().first().value<tltools::CopySongsChoice>();
        QCOMPARE(choice.folder, folder);
        QVERIFY((choice.rule.parts == std::array{tledit::NamePart::Artist, tledit::NamePart::None,
                                                 tledit::NamePart::Title}));
        // The & picked in the list arrives doubled as && in the rule.
        QCOMPARE(choice.rule.delimiter, QString("&&"));
        QVERIFY(!choice.overwrite);
        QVERIFY(!dialog.isVisible());
    }

    // From the window, as a user does it: select the songs, Copy To, OK.
    // The status line names each file and ends with the counts; the song
    // whose file is missing is listed in one message with its reason.
    void copyFromTheWindowCopiesTheSelectedSongs() {
        const QString root = env_->path("ipod");
        // Songs 11, 12 and 14 get a music file and the fourth song of the library gets none, which
        // yields the single "not copied" entry in the end counts.
        MakeDevice(root, SmallLibrary());
        for (int id : {11, 12, 14})
            WriteFile(root + QStringLiteral("/iPod_Control/Music/F01/T%1.mp3").arg(id),
                      QByteArray("song ") + QByteArray::number(id));
        const QString target = env_->path("copies");
        QDir().mkpath(target);
        std::unique_ptr<TForm1> window = env_->makeWindow();
        // Binds the device to the window and waits, then shows the Library, so selectAll below
        // takes all of its songs.
        QVERIFY(BindAndWait(*window, *env_->world, root));
        QVERIFY(SelectAndWait(*window, "Library"));
        // Spies from before the first trigger so every status text of the copy is caught.
        QSignalSpy status(window.get(), &TForm1::statusTextChanged);

        window->menus().CopyTodisk->trigger();  // nothing selected: nothing opens
        QVERIFY(window->findChild<TCopySongs*>() == nullptr);
        window->SongPlayList->selectAll();
        window->menus().CopyTo1->trigger();  // the main menu's entry clicks the list's
        auto* dialog = window->findChild<TCopySongs*>();
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->windowTitle(), QString("E:Copy Songs To"));
        dialog->savePath1->setText(target);
        dialog->ComboBox4->setCurrentIndex(2);
        QSignalSpy finished(window.get(), &TForm1::commandFinished);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        // Just after OK the copy is still running: the window is busy and the progress strip shows
        // until commandFinished arrives, waited for up to ten seconds.
        QVERIFY(window->DbBusy);
        QVERIFY(!window->CopyProgress->isHidden());
        QVERIFY(finished.wait(10000));

        QVERIFY(!window->DbBusy);
        QVERIFY(window->CopyProgress->isHidden());
        // Hidden files are listed too, so a copy whose name makes it hidden is still counted.
        const QStringList copies = QDir(target).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(copies.size(), 3);
        // One Copying text per copied file plus the final counts gives at least four: 3 + 1.
        QVERIFY(status.size() >= 4);
        QVERIFY(status.at(0).first().toString().startsWith("E:Copying "));
        QVERIFY(status.at(0).first().toString().endsWith(" E:file to your Disk!"));
        // The two counts are joined by two spaces: 3 copied for songs 11, 12 and 14, 1 not copied
        // for the song without a file.
        QCOMPARE(status.last().first().toString(),
                 QString("E:Songs copied: 3  E:Songs not copied: 1"));
        const QStringList messages = env_->dialogs.messages();
        QCOMPARE(messages.size(), 1);
        // One message covers all failures: the count line first, then each failed song followed by
        // ": " and its reason.
        QVERIFY(messages[0].startsWith("E:Songs not copied: 1\n"));
        QVERIFY(messages[0].contains(": E:The song's file is missing on the iPod."));
    }

    void donationVariantFollowsTheSystemLanguage() {
        struct Case {
            platform::LanguageId language;
            bool china;
        };
        // Each case pairs a language id with the variant expected: only {4, 2} is expected to give
        // the China variant, {4, 1} and {9, 1} the other one.
        for (const Case& c : {Case{{4, 2}, true}, Case{{4, 1}, false}, Case{{9, 1}, false}}) {
            platform::OverrideSystemLanguageId(c.language);
            TDonateWin window;
            window.show();
            // Runs after show, so isVisible of the pictures reflects the chosen variant; under a
            // hidden window both would read false.
            window.ShowVariantForSystemLanguage();
            QCOMPARE(window.RadioButton1->isChecked(), c.china);
            QCOMPARE(window.RadioButton2->isChecked(), !c.china);
            QCOMPARE(window.Image1->isVisible(), c.china);
            QCOMPARE(window.Image2->isVisible(), !c.china);
            // The details text of the China variant has four blocks, the other variant's five.
            QCOMPARE(window.Memo2->document()->blockCount(), c.china ? 4 : 5);
        }
    }

    // Opened on the other variant, a click on "China" swaps both texts and
    // the picture; the pictures open their own pages through the seam.
    void labelsSwitchVariantsAndPicturesOpenTheirPages() {
        RecordingUrlOpener opener;
        // Installs the recorder for every URL the window opens; it is removed again before opener
        // goes out of scope.
        platform::setUrlOpener(&opener);
        // {4, 1} gives the other variant, as the test above expects, so the click on China below
        // is a real switch.
        platform::OverrideSystemLanguageId(platform::LanguageId{4, 1});
        TDonateWin window;
        window.show();
        window.ShowVariantForSystemLanguage();
        QCOMPARE(window.GroupBox1->title(), QString("E:Select Country"));
        QCOMPARE(window.StaticText1->text(), QString("E:China"));
        const QString otherAppeal = window.Memo1->toPlainText();
        const QString otherDetails = window.Memo2->toPlainText();

        // A click on the China label selects its radio button as well.
        QTest::mouseClick(window.StaticText1, Qt::LeftButton);
        QVERIFY(window.RadioButton1->isChecked());
        QVERIFY(window.Memo1->toPlainText() != otherAppeal);
        QVERIFY(window.Memo2->toPlainText() != otherDetails);
        QVERIFY(window.Image1->isVisible() && !window.Image2->isVisible());
        QTest::mouseClick(window.Image1, Qt::LeftButton);

        QTest::mouseClick(window.RadioButton2, Qt::LeftButton);
        QCOMPARE(window.Memo1->toPlainText(), otherAppeal);
        QCOMPARE(window.Memo2->toPlainText(), otherDetails);
        QVERIFY(!window.Image1->isVisible() && window.Image2->isVisible());
        QTest::mouseClick(window.Image2, Qt::LeftButton);
        platform::setUrlOpener(nullptr);

        // One page per picture, the two pages different, both on the same host.
        QCOMPARE(opener.opened.size(), 2);
        QVERIFY(opener.opened[0] != opener.opened[1]);
        for (const QUrl& url : opener.opened)
            QCOMPARE(url.host(), QString("donate.example.com"));
    }

    void donateMenuOpensTheWindowWithItsCaption() {
        platform::OverrideSystemLanguageId(platform::LanguageId{4, 2});
        std::unique_ptr<TForm1> window = env_->makeWindow();
        // N7 opens the donation window; with the override on {4, 2} it opens on the China variant
        // without the test calling ShowVariantForSystemLanguage.
        window->menus().N7->trigger();
        auto* donate = window->findChild<TDonateWin*>();
        QVERIFY(donate != nullptr);
        QVERIFY(donate->isVisible());
        QCOMPARE(donate->windowTitle(), QString("E:Donate"));
        QCOMPARE(donate->variant(), tltools::DonationVariant::China);
    }
};

QTEST_MAIN(SongToolsTest)
#include "SongToolsTest.moc"

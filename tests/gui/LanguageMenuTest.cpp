// The "Language" submenu: which files it lists, the default and check marks,
// and the re-captioning when another language is chosen.
#include "tests/gui/GuiTestSupport.h"

#include "app/window/SongListModel.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace guitest;

namespace {

// Two ".lng" files and one with the upper-case extension ".LNG"; each has its own prefix, so a
// test sees from any caption which file was applied.
QMap<QString, QByteArray> twoLanguagesAndACapitalExtension() {
    return {{"English.lng", TestLanguageFile("English", "E:")},
            {"Other.lng", TestLanguageFile("Other", "O:")},
            {"Sample.LNG", TestLanguageFile("Sample", "S:")}};
}

// The first action of the Language submenu whose text equals caption exactly; nullptr when none
// does.
QAction* itemCaptioned(const TForm1& window, const QString& caption) {
    for (QAction* item : window.menus().SelLng->actions()) {
        if (item->text() == caption) return item;
    }
    return nullptr;
}

// Reads Lang.ini as it is on disk now, so a check sees what the window has written back.
QString storedLanguage(const TestEnvironment& env) {
    return QString::fromUtf8(ReadFile(env.langFolder() + "/Lang.ini"));
}

}  // namespace

class LanguageMenuTest : public QObject {
    Q_OBJECT

private slots:
    // The stored name "english" differs from the caption "English" only in case and still selects
    // English.lng: it is bold, checked, applied ("E:Song") and stored back as "English"; captions
    // are sorted first because the menu order is not what is checked.
    void storedNameMarksAndAppliesItsFileIgnoringCase() {
        TestEnvironment env(twoLanguagesAndACapitalExtension(), "english");
        auto window = env.makeWindow();
        QStringList captions;
        for (QAction* item : window->menus().SelLng->actions())
            captions.append(item->text());
        captions.sort();
        QCOMPARE(captions, QStringList({"English", "Other"}));  // Sample.LNG left out
        QAction* english = itemCaptioned(*window, "English");
        QAction* other = itemCaptioned(*window, "Other");
        QVERIFY(english->font().bold());
        QVERIFY(english->isChecked());
        QVERIFY(!other->font().bold());
        QVERIFY(!other->isChecked());
        QCOMPARE(window->menus().File1->title(), QString("E:Song"));
        QVERIFY(storedLanguage(env).contains("Language=English"));
    }

    // Mode 2 is picked before any device is bound, so the tree holds only its root, whose caption
    // then shows the language in use; after choosing Other the check moves to Other while bold
    // stays on English.
    void choosingAnotherLanguageRecaptionsAndMovesOnlyTheCheck() {
        TestEnvironment env(twoLanguagesAndACapitalExtension(), "English");
        auto window = env.makeWindow();
        QVERIFY(PickModeAndWait(*window, 2));  // no device: the root only
        QCOMPARE(window->rootNode()->text(0), QString("E:Artist"));

        QAction* other = itemCaptioned(*window, "Other");
        other->trigger();
        QVERIFY(other->isChecked());
        QVERIFY(!other->font().bold());
        QAction* english = itemCaptioned(*window, "English");
        QVERIFY(!english->isChecked());
        QVERIFY(english->font().bold());
        QVERIFY(storedLanguage(env).contains("Language=Other"));

        // Every caption listed must carry "O:" after the switch; N2, N4, DelPlayListName1 and
        // DelSongs1 all take the same key "Delete".
        const tlapp::MainWindowMenus& m = window->menus();
        const QList<QPair<QString, QString>> captions = {
            {m.File1->title(), "O:Song"},
            {m.Playlist1->title(), "O:Playlist"},
            {m.iPodPhoto1->text(), "O:iPod Photo"},
            {m.Backup->text(), "O:Backup Playlist"},
            {m.Restore->text(), "O:Restore Playlist"},
            {m.SelLng->title(), "O:Language"},
            {m.N7->text(), "O:Donate"},
            {m.N1->text(), "O:Add"},
            {m.N2->text(), "O:Delete"},
            {m.N5->text(), "O:Song Info ..."},
            {m.CopyTo1->text(), "O:Copy To ..."},
            {m.N3->text(), "O:New Playlist"},
            {m.NewSmartPlaylist1->text(), "O:New Smart Playlist"},
            {m.N4->text(), "O:Delete"},
            {m.Rename1->text(), "O:Rename"},
            {window->HideMp3->toolTip(), "O:Hide mp3 Player"},
            {window->ShowMp3->toolTip(), "O:Show mp3 Player"},
            {m.ADD1->text(), "O:Add Song(s)..."},
            {m.DelPlayListName1->text(), "O:Delete"},
            {m.NewSmartPlaylist2->text(), "O:New Smart Playlist"},
            {m.NewPlaylist1->text(), "O:New Playlist"},
            {m.ModifPlaylistName->text(), "O:Rename"},
            {m.PlayMp3Song->text(), "O:Play"},
            {m.addSongs1->text(), "O:Add Song(s)..."},
            {m.CopyTodisk->text(), "O:Copy To ..."},
            {m.SongIDToPlaylist1->title(), "O:Add to"},
            {m.ChangeInfo1->text(), "O:Song Info ..."},
            {m.Rating1->title(), "O:Rating"},
            {m.None1->text(), "O:None"},
            {m.DelSongs1->text(), "O:Delete"},
        };
        // QCOMPARE stops the test at the first pair that differs and reports both texts.
        for (const auto& [shown, expected] : captions)
            QCOMPARE(shown, expected);
        // The combo box items are re-captioned while its index stays 2, so the root remains the
        // Artist node, now in the new language.
        QStringList modes;
        for (int i = 0; i < window->ComboBox1->count(); ++i)
            modes.append(window->ComboBox1->itemText(i));
        QCOMPARE(modes, QStringList(
                            {"O:iPod Playlists", "O:Ablum", "O:Artist", "O:Genre", "O:File Type"}));
        QCOMPARE(window->ComboBox1->currentIndex(), 2);
        QCOMPARE(window->rootNode()->text(0), QString("O:Artist"));
        // All nine song list columns, read as the model's horizontal header data.
        QStringList columns;
        for (int c = 0; c < 9; ++c)
            columns.append(window->SongPlayList->model()->headerData(c, Qt::Horizontal).toString());
        QCOMPARE(columns, QStringList({"O:Title", "O:Ablum", "O:Artist", "O:Genre", "O:Comment",
                                       "O:Composer", "O:File Type", "O:File Path", "O:Song ID"}));
        // Not re-captioned: the stars and the hidden command.
        QCOMPARE(m.Stars.first()->text(), QString(QChar(0x2605)));
        QCOMPARE(m.N6->text(), QString("打开文件"));
    }

    // The device has no database, so BindAndWait waits for the binding only; with the default
    // drive size the capacity text uses the GB form and changes prefix from "E:" to "O:" when
    // Other is chosen.
    void capacityTextFollowsTheLanguageWhileBound() {
        TestEnvironment env(twoLanguagesAndACapitalExtension(), "English");
        const QString root = env.path("ipod");
        MakeDevice(root, QByteArray());
        auto window = env.makeWindow();
        QVERIFY(BindAndWait(*window, *env.world, root, false));
        QVERIFY(window->InfoMessage->text().startsWith("E:"));
        itemCaptioned(*window, "Other")->trigger();
        QVERIFY(window->InfoMessage->text().startsWith("O:"));
        QVERIFY(window->InfoMessage->text().contains("GB"));
    }

    // In the second row expectedName is empty, meaning no file name is fixed and the first listed
    // file is expected instead.
    void withoutAMatchTheDefaultCaptionedFileIsApplied_data() {
        QTest::addColumn<QString>("defaultCaption");
        QTest::addColumn<QString>("expectedName");
        // The caption "&Default" must count as the default caption, its ampersand ignored, so
        // B.lng is expected.
        QTest::newRow("captioned Default, & ignored") << "&Default"
                                                      << "B";
        QTest::newRow("no Default: the first file") << "Second"
                                                    << "";
    }

    // The stored "Ukrainian" matches no caption, so a fallback applies; each file's prefix is its
    // first letter, so file.left(1) checks both Lang.ini and File1, e.g. B.lng must give
    // "Language=B" and "B:Song".
    void withoutAMatchTheDefaultCaptionedFileIsApplied() {
        QFETCH(QString, defaultCaption);
        QFETCH(QString, expectedName);
        TestEnvironment env({{"A.lng", TestLanguageFile("First", "A:")},
                             {"B.lng", TestLanguageFile(defaultCaption, "B:")}},
                            "Ukrainian");
        auto window = env.makeWindow();
        QAction* marked = nullptr;
        for (QAction* item : window->menus().SelLng->actions()) {
            if (item->font().bold()) {
                // A second bold item fails the test here: exactly one file may be marked as
                // applied.
                QVERIFY(marked == nullptr);
                marked = item;
            }
        }
        QVERIFY(marked != nullptr);
        QVERIFY(marked->isChecked());
        // The action's position in the submenu is used as the index into LanguageFiles(), so the
        // menu is expected to list the files in that order.
        const int position = static_cast<int>(window->menus().SelLng->actions().indexOf(marked));
        const QString file = window->LanguageFiles().at(position);
        if (!expectedName.isEmpty())
            QCOMPARE(file, expectedName + ".lng");
        else
            QCOMPARE(position, 0);  // the first file the folder lists
        QVERIFY(storedLanguage(env).contains("Language=" + file.left(1)));
        QCOMPARE(window->menus().File1->title(), file.left(1) + ":Song");
    }

    // A Lang folder holding only Lang.ini gives an empty Language submenu and keeps the designed
    // captions, e.g. N3 stays "New" rather than any text of the key "New Playlist".
    void withoutLanguageFilesTheDesignedCaptionsStay() {
        TestEnvironment env(QMap<QString, QByteArray>(), "English");
        auto window = env.makeWindow();
        QVERIFY(window->menus().SelLng->actions().isEmpty());
        QCOMPARE(window->menus().File1->title(), QString("Song"));
        QCOMPARE(window->rootNode()->text(0), QString("iPod Playlists"));
        QCOMPARE(window->menus().N3->text(), QString("New"));
    }
};

// Returns a fresh test object; the combined runner owns it and runs it with QTest::qExec.
std::unique_ptr<QObject> MakeLanguageMenuTest() {
    return std::make_unique<LanguageMenuTest>();
}

#include "LanguageMenuTest.moc"

// One program runs the main window test classes in turn, each on a fresh
// window, on the offscreen platform.
#include <QApplication>
#include <QLocale>
#include <QTest>

#include <memory>
#include <vector>

std::unique_ptr<QObject> MakeDeviceBindingTest();
std::unique_ptr<QObject> MakeBrowseModesTest();
std::unique_ptr<QObject> MakeLanguageMenuTest();
std::unique_ptr<QObject> MakeBackupRestoreTest();
std::unique_ptr<QObject> MakeReaderFailureTest();
std::unique_ptr<QObject> MakeSongInfoDialogTest();
std::unique_ptr<QObject> MakeContextMenusTest();
std::unique_ptr<QObject> MakePlaylistCommandsTest();

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Group names are sorted with the user's collation; the tests expect an
    // English one whatever the machine's locale is.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::vector<std::unique_ptr<QObject>> tests;
    tests.push_back(MakeDeviceBindingTest());
    tests.push_back(MakeBrowseModesTest());
    tests.push_back(MakeLanguageMenuTest());
    tests.push_back(MakeBackupRestoreTest());
    tests.push_back(MakeReaderFailureTest());
    tests.push_back(MakeSongInfoDialogTest());
    tests.push_back(MakeContextMenusTest());
    tests.push_back(MakePlaylistCommandsTest());
    int failures = 0;
    for (const auto& test : tests)
        failures += QTest::qExec(test.get(), argc, argv);
    return failures == 0 ? 0 : 1;
}

// One program runs the core's test classes in turn, with an event loop but
// no GUI: the core links no widget library.
#include <QCoreApplication>
#include <QLocale>
#include <QTest>

#include <memory>
#include <vector>

std::unique_ptr<QObject> MakeAddSongsJobTest();
std::unique_ptr<QObject> MakeCopySongsJobTest();
std::unique_ptr<QObject> MakeJobRunnerTest();
std::unique_ptr<QObject> MakeLibrarySessionTest();
std::unique_ptr<QObject> MakeSongInfoJobsTest();

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    // Group names are sorted with the user's collation; the tests expect an
    // English one whatever the machine's locale is.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::vector<std::unique_ptr<QObject>> tests;
    tests.push_back(MakeJobRunnerTest());
    tests.push_back(MakeLibrarySessionTest());
    tests.push_back(MakeCopySongsJobTest());
    tests.push_back(MakeSongInfoJobsTest());
    tests.push_back(MakeAddSongsJobTest());
    int failures = 0;
    for (const auto& test : tests)
        failures += QTest::qExec(test.get(), argc, argv);
    return failures == 0 ? 0 : 1;
}

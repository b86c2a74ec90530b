#include "app/Startup.h"

#include "language/Multilanguage.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

namespace tlapp {

namespace {

bool languageFolderExists() {
    const QString folder =
        platform::FindEntryIgnoringCase(platform::ProgramFolder(), QStringLiteral("lang"));
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

void warnSecondCopy(platform::Dialogs& dialogs) {
    dialogs.showMessage(
        tllang::Translate(QStringLiteral("You have the program running all ready!")),
        tllang::Translate(QStringLiteral("WARNING!")), platform::MessageIcon::Warning,
        /*topmost=*/true);
}

}  // namespace

int RunStartup(const StartupSeams& seams) {
    if (!seams.programFolder.isEmpty()) platform::OverrideProgramFolder(seams.programFolder);
    if (!languageFolderExists()) return 0;

    // Before the lock test, so that the warning speaks the user's language.
    tllang::LoadLanguage();

    // Taking the lock is the test: two copies started at the same instant
    // cannot both succeed, which an open-then-create check would allow.
    platform::SingleInstance instance(seams.instanceName);
    if (!instance.acquire()) {
        warnSecondCopy(seams.dialogs ? *seams.dialogs : platform::dialogs());
        return 0;
    }

    QGuiApplication::setApplicationDisplayName(QStringLiteral("Track Lark"));
    const std::unique_ptr<QWidget> mainWindow = seams.createMainWindow();
    mainWindow->show();
    if (seams.runEventLoop)
        seams.runEventLoop();
    else
        QApplication::exec();
    return 0;
}

}  // namespace tlapp

#include "app/Startup.h"
#include "app/window/TForm1.h"
#include "platform/Locale.h"
#include "platform/widgets/DesktopUrlOpener.h"
#include "platform/widgets/QtDialogs.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The program takes no arguments, not even Qt's own (-platform, -style):
    // only the program name is handed on.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication application(qtArgc, qtArgv);
    // After the application object: its construction sets the locale from the
    // environment again.
    platform::EnsureUtf8CharacterLocale();

    platform::QtDialogs dialogs;
    platform::setDialogs(&dialogs);
    platform::DesktopUrlOpener urlOpener;
    platform::setUrlOpener(&urlOpener);

    tlapp::StartupSeams seams;
    seams.createMainWindow = [] { return std::make_unique<tlapp::TForm1>(); };
    const int exitCode = tlapp::RunStartup(seams);
    platform::setUrlOpener(nullptr);
    platform::setDialogs(nullptr);
    return exitCode;
}

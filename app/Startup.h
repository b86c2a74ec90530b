#pragma once
#include <QString>

#include <functional>
#include <memory>

class QWidget;
namespace platform {
class Dialogs;
}

namespace tlapp {

// What the start-up sequence needs from outside; tests replace each part.
struct StartupSeams {
    // The folder that holds the language folder; empty: the program's folder.
    // A folder given here becomes the program folder for the whole process
    // (platform::OverrideProgramFolder), so later lookups agree with it.
    QString programFolder;
    // Where the second-copy warning goes; nullptr: platform::dialogs().
    platform::Dialogs* dialogs = nullptr;
    // Name of the single-instance lock.
    QString instanceName = QStringLiteral("TrackLark");
    // Creates the main window; required.
    std::function<std::unique_ptr<QWidget>()> createMainWindow;
    // Runs until the main window closes; nullptr: QApplication::exec().
    std::function<int()> runEventLoop;
};

// The program's start-up, for a QApplication that already exists:
// 1. without the language folder ("lang", any letter case) it ends at once;
// 2. it loads the interface language (which may write "Lang.ini");
// 3. it takes the single-instance lock; when another copy holds it, the
//    translated warning box is shown and it ends;
// 4. it titles the application, creates and shows the main window and runs
//    the event loop, holding the lock until the window has closed.
// Returns the exit code, 0 on every path.
int RunStartup(const StartupSeams& seams);

}  // namespace tlapp

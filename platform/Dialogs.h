#pragma once
#include <QString>
#include <QStringList>

namespace platform {

enum class MessageIcon { None, Information, Warning, Error, Question };

// Every message box, question and file dialog of the program goes through this
// seam, so tests can answer them without a person and without blocking.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal box with one OK button. `topmost` keeps it above other windows.
    virtual void showMessage(const QString& text, const QString& caption, MessageIcon icon,
                             bool topmost = false) = 0;
    // A yes/no question; true for yes.
    virtual bool askYesNo(const QString& text, const QString& caption) = 0;
    // Files to open; empty when cancelled. `filter` uses Qt's "Name (*.a *.b)" form.
    virtual QStringList chooseOpenFiles(const QString& caption, const QString& folder,
                                        const QString& filter, bool multiple) = 0;
    // A file name to save to; empty when cancelled.
    virtual QString chooseSaveFile(const QString& caption, const QString& folder,
                                   const QString& filter) = 0;
    // A folder; empty when cancelled.
    virtual QString chooseFolder(const QString& caption, const QString& folder) = 0;
};

// The dialogs in use. Until something is installed this is a set that shows
// nothing and answers "cancel"/"no", so code without a GUI never blocks.
Dialogs& dialogs();

// Installs `replacement` (not owned); nullptr goes back to the silent set.
void setDialogs(Dialogs* replacement);

}  // namespace platform

/*
 * Implements the Dialogs interface with modal Qt message boxes and file dialogs, each owned by the
 * window held in parent_, which may be null.
 */
#include "platform/widgets/QtDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace platform {
namespace {

// Maps the portable icon kinds onto Qt's: Error becomes Critical, and None or any value outside
// the enum falls through to NoIcon.
QMessageBox::Icon toQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void QtDialogs::showMessage(const QString& text, const QString& caption, MessageIcon icon,
                            bool topmost) {
    QMessageBox box(toQtIcon(icon), caption, text, QMessageBox::Ok, parent_);
    // A topmost box is shown, raised and activated before exec, so it comes to the front above
    // other windows; exec then blocks until OK.
    if (topmost) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        box.show();
        box.raise();
        box.activateWindow();
    }
    box.exec();
}

bool QtDialogs::askYesNo(const QString& text, const QString& caption) {
    return QMessageBox::question(parent_, caption, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

QStringList QtDialogs::chooseOpenFiles(const QString& caption, const QString& folder,
                                       const QString& filter, bool multiple) {
    if (multiple) return QFileDialog::getOpenFileNames(parent_, caption, folder, filter);
    // The single-file dialog returns an empty string on cancel, which becomes an empty list so
    // both modes report a cancel the same way.
    const QString file = QFileDialog::getOpenFileName(parent_, caption, folder, filter);
    return file.isEmpty() ? QStringList() : QStringList{file};
}

QString QtDialogs::chooseSaveFile(const QString& caption, const QString& folder,
                                  const QString& filter) {
    return QFileDialog::getSaveFileName(parent_, caption, folder, filter);
}

QString QtDialogs::chooseFolder(const QString& caption, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent_, caption, folder);
}

}  // namespace platform

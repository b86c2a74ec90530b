#pragma once
#include "platform/Dialogs.h"

class QWidget;

namespace platform {

// The real dialogs of the window program: Qt message boxes and file dialogs.
// Boxes without an owner window take `parentWindow()` when one is set.
class QtDialogs final : public Dialogs {
public:
    void showMessage(const QString& text, const QString& caption, MessageIcon icon,
                     bool topmost = false) override;
    bool askYesNo(const QString& text, const QString& caption) override;
    QStringList chooseOpenFiles(const QString& caption, const QString& folder,
                                const QString& filter, bool multiple) override;
    QString chooseSaveFile(const QString& caption, const QString& folder,
                           const QString& filter) override;
    QString chooseFolder(const QString& caption, const QString& folder) override;

    void setParentWindow(QWidget* window) { parent_ = window; }
    QWidget* parentWindow() const { return parent_; }

private:
    QWidget* parent_ = nullptr;
};

}  // namespace platform

#pragma once
#include "edit/ExportFileName.h"

#include <QDialog>
#include <QMetaType>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tltools {

// What the copy dialog hands on when OK is pressed.
struct CopySongsChoice {
    QString folder;  // an existing folder
    tledit::ExportNameRule rule;
    bool overwrite = true;  // replace a file of the same name that is there already
};

// The dialog of the Copy To command: the folder, the name rule (three name
// parts and a delimiter) and whether existing files are replaced. It copies
// nothing itself: OK checks the folder and emits copyRequested, and the
// window starts the copy with the songs selected at that moment.
class TCopySongs final : public QDialog {
    Q_OBJECT
public:
    explicit TCopySongs(QWidget* owner = nullptr);

    // The handlers, under their design names.
    void ComboBox4Change(int entry);
    void Button2Click();  // Browse
    void Button1Click();  // OK
    void Button3Click();  // Cancel

    // The choice the controls hold now.
    CopySongsChoice choice() const;

    QLabel* StaticText1 = nullptr;  // "Save Path :"
    QLineEdit* savePath1 = nullptr;
    QPushButton* Button2 = nullptr;  // Browse
    QGroupBox* GroupBox1 = nullptr;  // "Song Name"
    QComboBox* ComboBox1 = nullptr;  // first part
    QComboBox* ComboBox2 = nullptr;  // second part (may be None)
    QComboBox* ComboBox3 = nullptr;  // third part (may be None)
    QLabel* StaticText2 = nullptr;   // "Delimiter :"
    QComboBox* ComboBox4 = nullptr;  // delimiter entry
    QCheckBox* CheckBox1 = nullptr;  // "Overwrite the existing file"
    QPushButton* Button1 = nullptr;  // OK
    QPushButton* Button3 = nullptr;  // Cancel
    // The delimiter string of ComboBox4's entry ("&&" for "&").
    QString Link1;

signals:
    void copyRequested(const tltools::CopySongsChoice& choice);

private:
    void FormCreate();
    QWidget* buildNameGroup();
};

// The folder the dialog proposes: the user's music folder, or the home folder
// when there is none.
QString DefaultCopyFolder();

}  // namespace tltools

Q_DECLARE_METATYPE(tltools::CopySongsChoice)

/*
 * Builds the Copy To dialog and turns its controls into a CopySongsChoice. The constructor calls
 * FormCreate, which lays out the path row, the name group from buildNameGroup and the button row,
 * and then wires the handlers. Browse fills the path field, and the delimiter box sets Link1 from
 * its entry. OK checks that the path is a folder, then emits copyRequested with choice() and
 * closes.
 */
#include "tools/TCopySongs.h"

#include "language/Multilanguage.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace tltools {
namespace {

// A minimum size only: setMinimumSize lets the user make the dialog larger than 397 by 136.
constexpr int kWidth = 397;
constexpr int kHeight = 136;

// Fills a name-part box with Title, Album and Artist as items 0 to 2, and with None as item 3 when
// withNone is set, then selects start; the dialog passes 0, 1 and 2, so the default name is title,
// album, artist.
QComboBox* PartBox(QWidget* parent, bool withNone, int start) {
    auto* box = new QComboBox(parent);
    // "Ablum" is the language key; the files show "Album".
    for (const char* key : {"Title", "Ablum", "Artist"})
        box->addItem(tllang::Translate(QString::fromLatin1(key)));
    if (withNone) box->addItem(tllang::Translate(QStringLiteral("None")));
    box->setCurrentIndex(start);
    return box;
}

// Takes the item index as the NamePart value, so the order of the items in PartBox decides the
// part; a box without None can give only 0 to 2.
tledit::NamePart PartAt(const QComboBox* box) {
    return static_cast<tledit::NamePart>(box->currentIndex());
}

}  // namespace

// Falls back to the home folder whenever the music location is not an existing directory.
QString DefaultCopyFolder() {
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    return QFileInfo(music).isDir() ? music : QDir::homePath();
}

TCopySongs::TCopySongs(QWidget* owner) : QDialog(owner) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowModality(Qt::ApplicationModal);  // the other windows wait while it is open
    setMinimumSize(kWidth, kHeight);
    FormCreate();
}

void TCopySongs::FormCreate() {
    // The language file may have changed on disk since it was read.
    tllang::LoadLanguage();
    auto* layout = new QVBoxLayout(this);
    auto* pathRow = new QHBoxLayout;
    StaticText1 = new QLabel(tllang::Translate(QStringLiteral("Save Path :")), this);
    savePath1 = new QLineEdit(DefaultCopyFolder(), this);
    Button2 = new QPushButton(tllang::Translate(QStringLiteral("Browse")), this);
    pathRow->addWidget(StaticText1);
    pathRow->addWidget(savePath1, 1);
    pathRow->addWidget(Button2);
    layout->addLayout(pathRow);
    layout->addWidget(buildNameGroup());

    auto* buttons = new QHBoxLayout;
    CheckBox1 =
        new QCheckBox(tllang::Translate(QStringLiteral("Overwrite the existing file")), this);
    CheckBox1->setChecked(true);
    Button1 = new QPushButton(tllang::Translate(QStringLiteral("OK")), this);
    Button1->setDefault(true);
    Button3 = new QPushButton(tllang::Translate(QStringLiteral("Cancel")), this);
    buttons->addWidget(CheckBox1, 1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button3);
    layout->addLayout(buttons);

    // The connections come last because the controls they name exist only after buildNameGroup and
    // the button row are made.
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, &TCopySongs::ComboBox4Change);
    connect(Button2, &QPushButton::clicked, this, &TCopySongs::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TCopySongs::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TCopySongs::Button3Click);
}

QWidget* TCopySongs::buildNameGroup() {
    GroupBox1 = new QGroupBox(tllang::Translate(QStringLiteral("Song Name")), this);
    auto* row = new QHBoxLayout(GroupBox1);
    ComboBox1 = PartBox(GroupBox1, false, 0);
    ComboBox2 = PartBox(GroupBox1, true, 1);
    ComboBox3 = PartBox(GroupBox1, true, 2);
    StaticText2 = new QLabel(tllang::Translate(QStringLiteral("Delimiter :")), GroupBox1);
    ComboBox4 = new QComboBox(GroupBox1);
    ComboBox4->addItems({tllang::Translate(QStringLiteral("None")),
                         tllang::Translate(QStringLiteral("Space")), QStringLiteral("-"),
                         QStringLiteral("_"), QStringLiteral("&")});
    for (QWidget* control : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(ComboBox2),
                             static_cast<QWidget*>(ComboBox3), static_cast<QWidget*>(StaticText2),
                             static_cast<QWidget*>(ComboBox4)})
        row->addWidget(control);
    return GroupBox1;
}

void TCopySongs::ComboBox4Change(int entry) {
    // Link1 changes only here; choice() reads it as it stands and does not look at ComboBox4
    // itself.
    Link1 = tledit::ExportDelimiterForEntry(entry);
}

void TCopySongs::Button2Click() {
    const QString folder = platform::dialogs().chooseFolder(
        tllang::Translate(QStringLiteral("Browse for Folder!")), savePath1->text());
    // An empty result leaves the field as it was; a chosen folder is shown with the platform's
    // separators.
    if (!folder.isEmpty()) savePath1->setText(QDir::toNativeSeparators(folder));
}

void TCopySongs::Button1Click() {
    // The folder is checked only when OK is pressed, since the field can be typed into freely; on
    // failure the dialog stays open.
    if (!QFileInfo(savePath1->text()).isDir()) {
        platform::dialogs().showMessage(
            tllang::Translate(QStringLiteral("Save path does not exist!")), windowTitle(),
            platform::MessageIcon::Warning);
        return;
    }
    // The choice is read from the controls before close(), and the receiver gets it through the
    // signal rather than from the dialog.
    emit copyRequested(choice());
    close();
}

void TCopySongs::Button3Click() {
    close();
}

CopySongsChoice TCopySongs::choice() const {
    CopySongsChoice choice;
    choice.folder = savePath1->text();
    choice.rule.parts = {PartAt(ComboBox1), PartAt(ComboBox2), PartAt(ComboBox3)};
    choice.rule.delimiter = Link1;
    choice.overwrite = CheckBox1->isChecked();
    return choice;
}

}  // namespace tltools

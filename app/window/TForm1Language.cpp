// The "Language" submenu and the re-captioning of the window.
#include "app/window/TForm1.h"

#include "app/window/SongListModel.h"
#include "core/BrowseModes.h"
#include "core/LanguageFiles.h"
#include "language/Multilanguage.h"
#include "language/ProfileFile.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

namespace tlapp {

using tlcore::IsDefaultCaption;
using tlcore::LanguageFileEntry;
using tlcore::LanguageNameOfFile;
using tlcore::ListLanguageFiles;
using tllang::GetLanguageName;
using tllang::LanguageFolder;
using tllang::LanguageSettingsPath;
using tllang::LoadLanguage;
using tllang::Translate;

namespace {

// The item chosen at start-up carries the menu's default mark: bold.
void markDefault(QAction* item) {
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
}

}  // namespace

// One radio item per language file, in the order the folder lists them. The
// file named by the stored (or system) language is marked and applied; else
// the one captioned "Default", else the first. Without any file nothing is
// applied and the designed English captions stay.
void TForm1::buildLanguageMenu() {
    const QString name = GetLanguageName();
    languageFiles_.clear();
    languageGroup_ = new QActionGroup(this);
    languageGroup_->setExclusive(true);
    bool matched = false;
    for (const LanguageFileEntry& entry : ListLanguageFiles(LanguageFolder())) {
        QAction* item = menus_.SelLng->addAction(entry.caption);
        item->setCheckable(true);
        languageGroup_->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { LanguageItemClick(item); });
        languageFiles_.append(entry.fileName);
        if ((name + QLatin1String(".lng")).compare(entry.fileName, Qt::CaseInsensitive) == 0) {
            markDefault(item);
            LanguageItemClick(item);
            matched = true;
        }
    }
    if (matched) return;
    const QList<QAction*> items = menus_.SelLng->actions();
    QAction* fallback = items.isEmpty() ? nullptr : items.first();
    for (QAction* item : items) {
        if (IsDefaultCaption(item->text())) {
            fallback = item;
            break;
        }
    }
    if (fallback != nullptr) {
        markDefault(fallback);
        LanguageItemClick(fallback);
    }
}

void TForm1::LanguageItemClick(QAction* item) {
    const int position = static_cast<int>(menus_.SelLng->actions().indexOf(item));
    if (position < 0 || position >= languageFiles_.size()) return;
    ApplyLanguage(LanguageNameOfFile(languageFiles_[position]));
    item->setChecked(true);  // the default mark stays where it is
}

void TForm1::ApplyLanguage(const QString& name) {
    tllang::profile::WriteString(LanguageSettingsPath(), QStringLiteral("Default"),
                                 QStringLiteral("Language"), name);
    LoadLanguage();
    if (isDeviceBound()) iPodDiskInfo();
    recaptionMenus();
}

// The re-captions, in their fixed order: the bar, the mode box and the root
// node, the song list columns, the submenu items, the fold images' hints and
// the two context menus.
void TForm1::recaptionMenus() {
    const MainWindowMenus& m = menus_;
    m.File1->setTitle(Translate(QStringLiteral("Song")));
    m.Playlist1->setTitle(Translate(QStringLiteral("Playlist")));
    m.iPodPhoto1->setText(Translate(QStringLiteral("iPod Photo")));
    m.Backup->setText(Translate(QStringLiteral("Backup Playlist")));
    m.Restore->setText(Translate(QStringLiteral("Restore Playlist")));
    m.SelLng->setTitle(Translate(QStringLiteral("Language")));
    m.N7->setText(Translate(QStringLiteral("Donate")));
    recaptionBrowseControls();
    m.N1->setText(Translate(QStringLiteral("Add")));
    m.N2->setText(Translate(QStringLiteral("Delete")));
    m.N5->setText(Translate(QStringLiteral("Song Info ...")));
    m.CopyTo1->setText(Translate(QStringLiteral("Copy To ...")));
    m.N3->setText(Translate(QStringLiteral("New Playlist")));
    m.NewSmartPlaylist1->setText(Translate(QStringLiteral("New Smart Playlist")));
    m.N4->setText(Translate(QStringLiteral("Delete")));
    m.Rename1->setText(Translate(QStringLiteral("Rename")));
    HideMp3->setToolTip(Translate(QStringLiteral("Hide mp3 Player")));
    ShowMp3->setToolTip(Translate(QStringLiteral("Show mp3 Player")));
    m.ADD1->setText(Translate(QStringLiteral("Add Song(s)...")));
    m.DelPlayListName1->setText(Translate(QStringLiteral("Delete")));
    m.NewSmartPlaylist2->setText(Translate(QStringLiteral("New Smart Playlist")));
    m.NewPlaylist1->setText(Translate(QStringLiteral("New Playlist")));
    m.ModifPlaylistName->setText(Translate(QStringLiteral("Rename")));
    m.PlayMp3Song->setText(Translate(QStringLiteral("Play")));
    m.addSongs1->setText(Translate(QStringLiteral("Add Song(s)...")));
    m.CopyTodisk->setText(Translate(QStringLiteral("Copy To ...")));
    m.SongIDToPlaylist1->setTitle(Translate(QStringLiteral("Add to")));
    m.ChangeInfo1->setText(Translate(QStringLiteral("Song Info ...")));
    m.Rating1->setTitle(Translate(QStringLiteral("Rating")));
    m.None1->setText(Translate(QStringLiteral("None")));
    m.DelSongs1->setText(Translate(QStringLiteral("Delete")));
}

// The mode box keeps its mode; the root node takes the mode's new caption.
void TForm1::recaptionBrowseControls() {
    const int modeIndex = ComboBox1->currentIndex();
    ComboBox1->clear();
    for (const QString& key : tlcore::ModeCaptionKeys())
        ComboBox1->addItem(Translate(key));
    ComboBox1->setCurrentIndex(modeIndex);
    rootNode()->setText(0, ComboBox1->currentText());
    QStringList columns;
    for (const QString& key : ColumnCaptionKeys())
        columns.append(Translate(key));
    songListModel_->setHeaderTexts(columns);
}

}  // namespace tlapp

/*
 * Builds the main window's menu bar and its two context menus, and returns pointers to them in a
 * MainWindowMenus record. Each entry is a QAction or QMenu whose object name is its design name,
 * so code can find it by name. Bar items are parented to the bar, submenu items to their submenu,
 * and both popups to the owner widget, so Qt's parent ownership frees them; the record only points
 * at them. BuildMainWindowMenus runs the three builders in order, and each builder fills its own
 * fields.
 */
#include "app/window/MainWindowMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace tlapp {

namespace {

// Serves both a menu and the bar, since both are QWidgets that list actions; the action is
// parented to the widget that shows it.
QAction* addItem(QWidget* menuOrBar, const char* name, const QString& caption) {
    auto* action = new QAction(caption, menuOrBar);
    action->setObjectName(QLatin1String(name));
    menuOrBar->addAction(action);
    return action;
}

// The submenu is listed through its menuAction, which carries the caption and opens the submenu.
QMenu* addSubmenu(QWidget* menuOrBar, const char* name, const QString& caption) {
    auto* menu = new QMenu(caption, menuOrBar);
    menu->setObjectName(QLatin1String(name));
    menuOrBar->addAction(menu->menuAction());
    return menu;
}

// The bar's "|" items only divide the bar; they never run anything.
QAction* addBarDivider(QMenuBar* bar, const char* name) {
    QAction* divider = addItem(bar, name, QStringLiteral("|"));
    divider->setEnabled(false);
    return divider;
}

void buildMainMenu(MainWindowMenus& m, QMenuBar* bar) {
    m.N6 = addItem(bar, "N6", QStringLiteral("打开文件"));
    // The action keeps its first place in the bar but is never drawn there.
    m.N6->setVisible(false);
    m.File1 = addSubmenu(bar, "File1", QStringLiteral("Song"));
    m.N1 = addItem(m.File1, "N1", QStringLiteral("Add"));
    m.N2 = addItem(m.File1, "N2", QStringLiteral("Delete"));
    m.N5 = addItem(m.File1, "N5", QStringLiteral("Song Info ..."));
    m.CopyTo1 = addItem(m.File1, "CopyTo1", QStringLiteral("Copy To ..."));
    m.Playlist1 = addSubmenu(bar, "Playlist1", QStringLiteral("Playlist"));
    m.N3 = addItem(m.Playlist1, "N3", QStringLiteral("New"));
    m.NewSmartPlaylist1 =
        addItem(m.Playlist1, "NewSmartPlaylist1", QStringLiteral("Smart Playlist"));
    m.N4 = addItem(m.Playlist1, "N4", QStringLiteral("Delete"));
    m.Rename1 = addItem(m.Playlist1, "Rename1", QStringLiteral("Rename"));
    m.N8 = addBarDivider(bar, "N8");
    m.iPodPhoto1 = addItem(bar, "iPodPhoto1", QStringLiteral("iPod Photo"));
    m.N10 = addBarDivider(bar, "N10");
    m.Backup = addItem(bar, "Backup", QStringLiteral("Backup Playlist"));
    m.Restore = addItem(bar, "Restore", QStringLiteral("Restore Playlist"));
    m.N9 = addBarDivider(bar, "N9");
    m.SelLng = addSubmenu(bar, "SelLng", QStringLiteral("Language"));
    m.N11 = addBarDivider(bar, "N11");
    m.N7 = addItem(bar, "N7", QStringLiteral("Donate"));
}

void buildTreeMenu(MainWindowMenus& m, QWidget* owner) {
    m.PopupMenu1 = new QMenu(owner);
    m.PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    m.ADD1 = addItem(m.PopupMenu1, "ADD1", QStringLiteral("Add Song(s)"));
    m.DelPlayListName1 = addItem(m.PopupMenu1, "DelPlayListName1", QStringLiteral("Delete"));
    m.NewSmartPlaylist2 =
        addItem(m.PopupMenu1, "NewSmartPlaylist2", QStringLiteral("New Smart Playlist"));
    m.NewPlaylist1 = addItem(m.PopupMenu1, "NewPlaylist1", QStringLiteral("New Playlist"));
    m.ModifPlaylistName = addItem(m.PopupMenu1, "ModifPlaylistName", QStringLiteral("Rename"));
}

void buildSongMenu(MainWindowMenus& m, QWidget* owner) {
    m.PopupMenu2 = new QMenu(owner);
    m.PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    m.PlayMp3Song = addItem(m.PopupMenu2, "PlayMp3Song", QStringLiteral("Play"));
    m.PopupMenu2->setDefaultAction(m.PlayMp3Song);  // shown bold
    m.addSongs1 = addItem(m.PopupMenu2, "addSongs1", QStringLiteral("Add Song(s) ..."));
    m.CopyTodisk = addItem(m.PopupMenu2, "CopyTodisk", QStringLiteral("Copy to ..."));
    m.SongIDToPlaylist1 = addSubmenu(m.PopupMenu2, "SongIDToPlaylist1", QStringLiteral("Add to"));
    m.ChangeInfo1 = addItem(m.PopupMenu2, "ChangeInfo1", QStringLiteral("Song Info ..."));
    m.Rating1 = addSubmenu(m.PopupMenu2, "Rating1", QStringLiteral("Rating"));
    // A QActionGroup is exclusive by default, so checking one rating unchecks the others; None1
    // and the five stars all join it.
    m.RatingGroup = new QActionGroup(m.Rating1);
    m.None1 = addItem(m.Rating1, "None1", QStringLiteral("None"));
    m.None1->setCheckable(true);
    m.RatingGroup->addAction(m.None1);
    // Names run Star1 to Star5, and each caption repeats QChar 0x2605 `stars` times, so Star3 gets
    // a three-character caption.
    for (int stars = 1; stars <= 5; ++stars) {
        // The byte array lives until addItem returns, and setObjectName copies the text, so
        // constData stays valid long enough.
        const QByteArray name = "Star" + QByteArray::number(stars);
        QAction* star = addItem(m.Rating1, name.constData(), QString(stars, QChar(0x2605)));
        star->setCheckable(true);
        m.RatingGroup->addAction(star);
        // Stars keeps the order 1 to 5, so Stars[n - 1] is the n-star item.
        m.Stars.append(star);
    }
    m.DelSongs1 = addItem(m.PopupMenu2, "DelSongs1", QStringLiteral("Delete"));
}

}  // namespace

// Returned by value; the struct holds only pointers, so every copy refers to the same Qt objects.
MainWindowMenus BuildMainWindowMenus(QMenuBar* bar, QWidget* owner) {
    MainWindowMenus menus;
    buildMainMenu(menus, bar);
    buildTreeMenu(menus, owner);
    buildSongMenu(menus, owner);
    return menus;
}

}  // namespace tlapp

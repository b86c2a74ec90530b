#pragma once
#include <QList>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QWidget;

namespace tlapp {

// Every menu object of the main window under its design name (also its Qt
// object name), with its design caption. Only the items whose commands exist
// are connected (by TForm1); the others are laid out in their places, without
// an action, for the commands still to come.
struct MainWindowMenus {
    // Main menu bar, in bar order.
    QAction* N6 = nullptr;  // hidden open-database command, never shown
    QMenu* File1 = nullptr;
    QAction* N1 = nullptr;
    QAction* N2 = nullptr;
    QAction* N5 = nullptr;
    QAction* CopyTo1 = nullptr;
    QMenu* Playlist1 = nullptr;
    QAction* N3 = nullptr;
    QAction* NewSmartPlaylist1 = nullptr;
    QAction* N4 = nullptr;
    QAction* Rename1 = nullptr;
    QAction* N8 = nullptr;  // "|" dividers of the bar
    QAction* iPodPhoto1 = nullptr;
    QAction* N10 = nullptr;
    QAction* Backup = nullptr;
    QAction* Restore = nullptr;
    QAction* N9 = nullptr;
    QMenu* SelLng = nullptr;  // filled from the language folder
    QAction* N11 = nullptr;
    QAction* N7 = nullptr;

    // Tree context menu, opened by code only.
    QMenu* PopupMenu1 = nullptr;
    QAction* ADD1 = nullptr;
    QAction* DelPlayListName1 = nullptr;
    QAction* NewSmartPlaylist2 = nullptr;
    QAction* NewPlaylist1 = nullptr;
    QAction* ModifPlaylistName = nullptr;

    // Song list context menu, opened by code only.
    QMenu* PopupMenu2 = nullptr;
    QAction* PlayMp3Song = nullptr;
    QAction* addSongs1 = nullptr;
    QAction* CopyTodisk = nullptr;
    QMenu* SongIDToPlaylist1 = nullptr;  // rebuilt from the ordinary playlists
    QAction* ChangeInfo1 = nullptr;
    QMenu* Rating1 = nullptr;
    QActionGroup* RatingGroup = nullptr;  // radio behaviour of None1 .. Star5
    QAction* None1 = nullptr;
    QList<QAction*> Stars;  // Star1 .. Star5
    QAction* DelSongs1 = nullptr;
};

// Builds all menus with their design captions into `bar`; the context menus
// are owned by `owner`.
MainWindowMenus BuildMainWindowMenus(QMenuBar* bar, QWidget* owner);

}  // namespace tlapp

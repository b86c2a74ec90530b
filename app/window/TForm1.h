#pragma once
#include "app/window/MainWindowMenus.h"
#include "db/Catalogue.h"
#include "platform/volumes/Volume.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class QComboBox;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QPoint;
class QSplitter;
class QTimer;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
namespace platform {
class AudioPlayer;
}
namespace device {
class DeviceMonitor;
}
namespace tltools {
class TChangeInfoWin;
}
namespace tlcore {
class AddSongsJob;
class LibrarySession;
struct JobFailure;
class PreviewPlayer;
class ShowSelectSongThread;
class selectModeThread;
}  // namespace tlcore
namespace tledit {
struct SongDeletionView;
}
namespace tltools {
class CopyProgressStrip;
struct CopySongsChoice;
}  // namespace tltools

namespace tlapp {

class PlayerRow;
class PlaylistCaptionDelegate;
class SongListModel;
class SongListPreviewSource;

// The main window: the device strip on top, the mode box and the tree of
// groups on the left, the song list on the right, and the menus.
//
// Its work is split by concern over several files:
//   TForm1.cpp          creation, destruction, sizing, status text
//   TForm1Layout.cpp    the controls, their look and their events
//   TForm1Browse.cpp    the browse modes and the two fills (jobs of the core)
//   TForm1Device.cpp    device found / removed, capacity text, open-database command
//   TForm1Language.cpp  the "Language" submenu and the re-captioning
//   TForm1Backup.cpp    the backup and restore commands
//   TForm1Player.cpp    the preview player's row and commands
//   TForm1SongInfo.cpp  the song information dialog and the rating commands
//   TForm1ContextMenus.cpp  the two context menus and the song list's keys
//   TForm1DeleteSongs.cpp   deleting the selected songs
//   TForm1Playlists.cpp the playlist commands, renaming in the tree, the
//                       tree's keys, the main menu's entries that lead on
//   TForm1AddSongs.cpp  Add Song(s) and files dropped onto the window
//
// The window holds no state of the library: the application core
// (tlcore::LibrarySession) owns the binding, the catalogue, DbBusy and every
// long job. Each handler asks the core for a job and shows what the job
// reports (progress, results, failures); a failure the engine reports is
// shown in the standard error box with its detail and offset.
class TForm1 : public QMainWindow {
    Q_OBJECT

    // First, so that DbBusy below can name its flag.
    std::unique_ptr<tlcore::LibrarySession> session_;

public:
    // The designed client area and the narrowest the whole window may become.
    static constexpr int DesignedClientWidth = 584;
    static constexpr int DesignedClientHeight = 387;
    static constexpr int MinimumWindowWidth = 594;
    // The device strip: its first row only, or with the player row below it.
    static constexpr int DeviceStripHeight = 20;
    static constexpr int DeviceStripWithPlayerHeight = 40;

    struct DriveSpace {
        int64_t totalBytes = -1;  // -1: cannot be measured
        int64_t freeBytes = -1;
    };
    // What the window needs from outside; tests replace them.
    struct Seams {
        // The volumes scanned for the device. nullptr: the real mount table.
        std::unique_ptr<platform::VolumeSource> volumes;
        // Measures a volume. Empty: the real file system.
        std::function<DriveSpace(const QString& root)> measureDrive;
        // The audio player component. Empty: the system's audio output.
        std::function<std::unique_ptr<platform::AudioPlayer>()> createAudioPlayer;
        // Opens a context menu at a screen position. Empty: the menu pops up.
        std::function<void(QMenu* menu, const QPoint& at)> popupMenu;
    };

    explicit TForm1(QWidget* parent = nullptr);
    explicit TForm1(Seams seams, QWidget* parent = nullptr);
    ~TForm1() override;

    // --- Commands and published methods -------------------------------
    // One scan of the volumes (the device timer's tick).
    void Timer1Timer();
    // Rewrites the capacity text of the bound device's volume.
    void iPodDiskInfo();
    // Empties the song list and lists the songs of the selected node.
    void RefreshSonginfo();
    // Starts a tree fill for the mode the mode box shows; nothing while busy.
    void startSelectModeThread();
    // The hidden command that binds a database file chosen in a dialog.
    void N6Click();
    void BackupClick();
    void RestoreClick();
    // Copy To: the dialog, then the copy of the songs selected when OK is
    // pressed, as a job of the core (TForm1SongTools.cpp).
    void CopyTodiskClick();
    void CopySelectedSongs(const tltools::CopySongsChoice& choice);
    // The donation window.
    void N7Click();
    // Add Song(s): the open dialog, then the files chosen copied onto the
    // device and entered in its database as a job of the core, with its
    // progress in the status strip (TForm1AddSongs.cpp). Files and folders
    // dropped onto the window go the same way (AddSongs).
    void ADD1Click();
    // False (nothing started) while busy, without a database or sources.
    bool AddSongs(const QStringList& sources);
    // The song tools of the song list's context menu (and the main menu's
    // "Song Info ..."): each needs exactly one selected song.
    void ChangeInfo1Click();
    void Rating1Click();
    // None1 (0) and Star1 .. Star5 (20 .. 100).
    void SetRatingClick(int rating);
    // Deletes the selected songs (TForm1DeleteSongs.cpp): from the ordinary
    // playlist shown, or from the library, their files too if the user says so.
    void DelSongs1Click();
    // The song information dialog opened last, while it is open.
    tltools::TChangeInfoWin* changeInfoWin() const;
    // The mode box: the user picked a mode / typed into its edit field.
    void ComboBox1Select(int index);
    void ComboBox1Change();
    void TreeView1Change();
    // The two context menus, opened by code on a right-button press
    // (TForm1ContextMenus.cpp); the Popup handlers set what each one shows.
    void TreeView1MouseDown();
    void SongPlayListMouseDown();
    void PopupMenu1Popup();
    void PopupMenu2Popup();
    // The playlist commands (TForm1Playlists.cpp): each asks the core for
    // its rewrite and shows the titles read again.
    void NewPlaylist1Click();
    void DelPlayListName1Click();
    // Opens the selected node's caption for editing, where renaming is allowed.
    void ModifPlaylistNameClick();
    // An entry of the "Add to" submenu: the selected songs into its playlist.
    void SongIDToPlaylist(QAction* item);
    // Whether a caption edit may open in the tree now.
    bool TreeView1Editing() const;
    // The user confirmed `text` as the new caption of `node`.
    void TreeView1Edited(QTreeWidgetItem* node, const QString& text);
    // Commands still to come: a message, nothing else.
    void NewSmartPlaylist1Click();
    void iPodPhoto1Click();
    // The "Language" submenu.
    void LanguageItemClick(QAction* item);
    void ApplyLanguage(const QString& name);

    // The preview player (TForm1Player.cpp).
    void PlayMp3SongClick();
    void SongPlayListDblClick();
    void ShowMp3Click();
    void HideMp3Click();
    // Whether the song with this Song ID is loaded in the player (playing or
    // paused): such a song is not to be deleted.
    bool isSongInPlayer(const QString& songId) const;
    tlcore::PreviewPlayer* preview() const { return preview_; }
    PlayerRow* playerRow() const { return playerRow_; }

    // --- State read by other commands (the core's) ----------------------
    // Set while a job of the core holds the library.
    std::atomic<bool>& DbBusy;
    tlcore::LibrarySession* session() const { return session_.get(); }
    const tldb::Catalogue& catalogue() const;
    // The device's volume root ("" before the first find).
    const QString& IpodDrive() const;
    // The bound database file; empty when none is bound.
    const QString& DbPath() const;
    // The device timer runs exactly while no device is found; a found one is
    // bound once its binding (off the GUI thread) has been reported.
    bool isDeviceBound() const;
    const QString& TempDir() const { return tempDir_; }
    // Language files of the "Language" submenu, in item order.
    const QStringList& LanguageFiles() const { return languageFiles_; }
    const MainWindowMenus& menus() const { return menus_; }
    SongListModel* songListModel() const { return songListModel_; }
    device::DeviceMonitor* deviceMonitor() const;
    // The tree's single root node.
    QTreeWidgetItem* rootNode() const;
    // The song list shows an ordinary playlist. The session's flag tells of
    // the last playlist listed, and only the playlists' mode lists one.
    bool ordinaryPlaylistListed() const;

    // --- Controls, under their design names ------------------------------
    QWidget* iPodInfo = nullptr;    // device strip
    QLabel* InfoMessage = nullptr;  // capacity text
    QLabel* TmpMsg = nullptr;       // status text
    QLabel* ShowMp3 = nullptr;      // unfolds the player row
    QLabel* HideMp3 = nullptr;      // folds it away
    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QTreeView* SongPlayList = nullptr;
    QTimer* Timer1 = nullptr;     // device scan, 1000 ms
    QTimer* PlayTimer = nullptr;  // player, 50 ms, stopped
    // The progress of Copy To and Add Song(s) in the status strip, shown
    // while one runs.
    tltools::CopyProgressStrip* CopyProgress = nullptr;

signals:
    // Every change of the status text, in order (progress included).
    void statusTextChanged(const QString& text);
    // A tree fill / song list fill has ended and its results are shown.
    void treeFillFinished();
    void songListFillFinished();
    // A menu command whose work runs in the core (backup, restore, open) has
    // shown its outcome.
    void commandFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // TForm1.cpp
    void FormCreate();
    void applyMinimumWidth();
    void centreOnScreen();
    void setStatusText(const QString& text);
    void showFailure(const tlcore::JobFailure& failure);
    // TForm1Layout.cpp
    void buildControls();
    QWidget* buildDeviceStrip();
    QWidget* buildTreePanel();
    QTreeView* buildSongList();
    void connectControlEvents();
    void iPodInfoResize();
    // TForm1Browse.cpp
    int modeIndexOfRootText() const;
    void startTreeFill(bool readPlaylistNamesFirst);
    void clearTreeChildren();
    void clearSongList();
    void onTreeChildrenReady(const QStringList& children);
    void onTreeFillFinished(const tlcore::selectModeThread& job);
    void onTreeFillFailed(const tlcore::JobFailure& failure);
    void startShowSelectSongThread(const QString& nodeText);
    void onSongListFillFinished(const tlcore::ShowSelectSongThread& job);
    void onSongListFillFailed(const tlcore::JobFailure& failure);
    void endFill(bool treeFill);
    bool selectionChangeAllowed() const;
    // TForm1Device.cpp
    void startDeviceMonitor();
    void onDeviceFound(const QString& root, const QString& dbPath);
    void onWriteRefusalChanged(const QString& refusal);
    void onDeviceRemoved();
    void onJobsCancelled();
    void showDatabaseCaption();
    // TForm1Player.cpp
    void buildPlayerRow();
    void connectPlayerEvents();
    void FormShow();
    bool SongPlayListKeyDown(QKeyEvent* event);
    bool playerEventFilter(QObject* watched, QEvent* event);
    // TForm1ContextMenus.cpp
    void watchContextMenuEvents();
    bool contextMenuEventFilter(QObject* watched, QEvent* event);
    bool songListCommandKey(QKeyEvent* event);
    void openPopupMenu(QMenu* menu);
    // TForm1Playlists.cpp
    void connectPlaylistCommands();
    void connectMainMenuEntries();
    bool treeKeyEventFilter(QObject* watched, QEvent* event);
    void TreeView1KeyUp(int key);
    // The root's children become one editable node per title, in this order.
    void setPlaylistNodes(const QStringList& titles);
    void openCaptionEditor(QTreeWidgetItem* node);
    // TForm1SongInfo.cpp
    void connectSongInfoCommands();
    const tldb::TSongInfo* singleSelectedSong() const;
    // TForm1DeleteSongs.cpp
    void connectDeleteSongsCommands();
    QList<int> selectedSongRows() const;
    void startSongDeletion(tledit::SongDeletionView view, QStringList deletionList, bool withFiles);
    // TForm1AddSongs.cpp
    void connectAddSongsCommands();
    QString addTargetPlaylist() const;
    void onAddSongsFinished(const tlcore::AddSongsJob& job);
    void showAddMessage(const QString& text);
    // TForm1Language.cpp
    void buildLanguageMenu();
    void recaptionMenus();
    void recaptionBrowseControls();

    Seams seams_;
    MainWindowMenus menus_;
    SongListModel* songListModel_ = nullptr;
    std::unique_ptr<SongListPreviewSource> previewSongs_;
    tlcore::PreviewPlayer* preview_ = nullptr;
    PlayerRow* playerRow_ = nullptr;
    QString tempDir_;
    QStringList languageFiles_;
    QActionGroup* languageGroup_ = nullptr;
    // The window changes the tree selection itself (clearing, filling) even
    // while busy; only the user's changes are refused then.
    bool changingTreeItself_ = false;
    bool shownBefore_ = false;
    // Set while the song list's own press handling runs ahead of its menu.
    bool deliveringListPress_ = false;
    QPointer<tltools::TChangeInfoWin> changeInfoWin_;
    PlaylistCaptionDelegate* captionEditor_ = nullptr;
    // Set while a command opens a caption editor it has already allowed.
    bool openingCaptionEditor_ = false;
    // Messages of an add batch not shown yet: one box at a time.
    QStringList pendingAddMessages_;
    bool showingAddMessages_ = false;
};

}  // namespace tlapp

// The two context menus and the song list's command keys. Neither menu opens
// by the platform's context-menu event: a right-button press opens it, so
// the tree's menu acts on the node already selected (the press selects
// nothing there) while the list's press selects its row first, as a list of
// the desktop does. Each menu's entries are shown or hidden as it opens.
#include "app/window/TForm1.h"

#include "app/window/SongListModel.h"
#include "core/LibrarySession.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeView>
#include <QTreeWidget>

namespace tlapp {
namespace {

bool isRightPress(const QEvent* event) {
    return event->type() == QEvent::MouseButtonPress &&
           static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton;
}

// "&" in a playlist title is text, not a keyboard accelerator.
QString menuCaption(const QString& title) {
    return QString(title).replace(u'&', QStringLiteral("&&"));
}

}  // namespace

void TForm1::watchContextMenuEvents() {
    TreeView1->viewport()->installEventFilter(this);
    SongPlayList->viewport()->installEventFilter(this);
    SongPlayList->installEventFilter(this);
}

bool TForm1::contextMenuEventFilter(QObject* watched, QEvent* event) {
    if (TreeView1 == nullptr || SongPlayList == nullptr) return false;  // still being built
    if (watched == TreeView1->viewport() && isRightPress(event)) {
        TreeView1MouseDown();
        return true;  // a right press never selects a tree node
    }
    if (watched == SongPlayList->viewport() && isRightPress(event)) {
        if (deliveringListPress_) return false;
        // The list handles the press first (it selects the row pressed
        // unless that row is already selected); then its menu opens.
        deliveringListPress_ = true;
        QApplication::sendEvent(watched, event);
        deliveringListPress_ = false;
        SongPlayListMouseDown();
        return true;
    }
    if (watched == SongPlayList && event->type() == QEvent::KeyPress)
        return songListCommandKey(static_cast<QKeyEvent*>(event));
    return false;
}

void TForm1::TreeView1MouseDown() {
    if (DbBusy || DbPath().isEmpty() || rootNode()->childCount() < 1) return;
    PopupMenu1Popup();
    openPopupMenu(menus_.PopupMenu1);
}

// Also over the empty space below the rows.
void TForm1::SongPlayListMouseDown() {
    if (DbBusy || DbPath().isEmpty()) return;
    PopupMenu2Popup();
    openPopupMenu(menus_.PopupMenu2);
}

void TForm1::openPopupMenu(QMenu* menu) {
    if (seams_.popupMenu) {
        seams_.popupMenu(menu, QCursor::pos());
    } else {
        menu->popup(QCursor::pos());
    }
}

// Deleting and renaming apply to a playlist, never to the root; only the
// playlists' mode (index 0) has playlists to create, delete or rename.
void TForm1::PopupMenu1Popup() {
    const bool playlistMode = ComboBox1->currentIndex() == 0;
    const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
    const bool playlistSelected = !selected.isEmpty() && selected.first() != rootNode();
    menus_.DelPlayListName1->setVisible(playlistMode && playlistSelected);
    menus_.ModifPlaylistName->setVisible(playlistMode && playlistSelected);
    menus_.NewPlaylist1->setVisible(playlistMode);
}

// "Add to" offers the ordinary playlists, rebuilt at every opening, for songs
// selected outside an ordinary playlist.
void TForm1::PopupMenu2Popup() {
    const qsizetype selectedRows =
        songListModel_->rowCount() < 1 ? 0 : SongPlayList->selectionModel()->selectedRows().size();
    menus_.ChangeInfo1->setVisible(selectedRows == 1);
    menus_.Rating1->menuAction()->setVisible(selectedRows == 1);

    QMenu* addTo = menus_.SongIDToPlaylist1;
    const QStringList& playlists = session_->catalogue().OrdinaryPlaylists;
    const bool offered = selectedRows > 0 && !ordinaryPlaylistListed() && !playlists.isEmpty();
    addTo->menuAction()->setVisible(offered);
    if (!offered) return;
    addTo->clear();
    for (const QString& title : playlists) {
        QAction* item = addTo->addAction(menuCaption(title));
        item->setData(title);
    }
}

// Enter is the player's key (TForm1Player.cpp); Ctrl+A, Delete and F2 are taken here
// even when they do nothing, so that the list's own Ctrl+A cannot select
// while the library is busy.
bool TForm1::songListCommandKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_A && (held & Qt::ControlModifier)) {
        if (!DbBusy && held == Qt::ControlModifier && songListModel_->rowCount() > 0)
            SongPlayList->selectAll();
        return true;
    }
    if (event->key() == Qt::Key_Delete) {
        if (!DbBusy && !DbPath().isEmpty() && !selectedSongRows().isEmpty())
            menus_.DelSongs1->trigger();
        return true;
    }
    if (event->key() == Qt::Key_F2) {
        if (!DbBusy && !DbPath().isEmpty() && singleSelectedSong() != nullptr)
            menus_.ChangeInfo1->trigger();
        return true;
    }
    return false;
}

}  // namespace tlapp

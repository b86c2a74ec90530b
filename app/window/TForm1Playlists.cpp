// The playlist commands: a new playlist, deleting one, renaming one in the
// tree, adding the selected songs to one; the tree's keys; and the main
// menu's entries that lead on to a context menu's entry (clicking it, so the
// entry's own conditions apply as well) with the placeholders of commands
// still to come. Every rewrite is a job of the core; the window then shows
// the titles the core read again.
#include "app/window/TForm1.h"

#include "app/window/PlaylistCaptionDelegate.h"
#include "app/window/SongListModel.h"
#include "core/LibrarySession.h"
#include "core/PlaylistJobs.h"
#include "db/DbText.h"
#include "language/Multilanguage.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>

namespace tlapp {

void TForm1::connectPlaylistCommands() {
    captionEditor_ =
        new PlaylistCaptionDelegate([this] { return openingCaptionEditor_ || TreeView1Editing(); },
                                    [this](const QModelIndex& node, const QString& text) {
                                        TreeView1Edited(TreeView1->itemFromIndex(node), text);
                                    },
                                    TreeView1);
    TreeView1->setItemDelegate(captionEditor_);
    // The tree's own label editing: a click on the caption of the node that
    // is already selected.
    TreeView1->setEditTriggers(QAbstractItemView::SelectedClicked);
    TreeView1->installEventFilter(this);

    connect(menus_.NewPlaylist1, &QAction::triggered, this, &TForm1::NewPlaylist1Click);
    connect(menus_.DelPlayListName1, &QAction::triggered, this, &TForm1::DelPlayListName1Click);
    connect(menus_.ModifPlaylistName, &QAction::triggered, this, &TForm1::ModifPlaylistNameClick);
    connect(menus_.SongIDToPlaylist1, &QMenu::triggered, this, &TForm1::SongIDToPlaylist);
    connect(menus_.NewSmartPlaylist1, &QAction::triggered, this, &TForm1::NewSmartPlaylist1Click);
    connect(menus_.iPodPhoto1, &QAction::triggered, this, &TForm1::iPodPhoto1Click);
    connectMainMenuEntries();
}

// Entries that repeat another entry click it; what each tests first is what
// its place in the menu needs (a bound database, a selection). The Song
// menu's "Delete" is wired with its command (TForm1DeleteSongs.cpp).
void TForm1::connectMainMenuEntries() {
    const auto clicks = [this](QAction* entry, QAction* target, std::function<bool()> allowed) {
        connect(entry, &QAction::triggered, this, [target, allowed = std::move(allowed)] {
            if (allowed()) target->trigger();
        });
    };
    const auto databaseBound = [this] { return !DbPath().isEmpty(); };
    const auto nodeSelected = [this] { return !TreeView1->selectedItems().isEmpty(); };
    const auto always = [] { return true; };
    clicks(menus_.N1, menus_.ADD1, databaseBound);
    clicks(menus_.N3, menus_.NewPlaylist1, databaseBound);
    clicks(menus_.N4, menus_.DelPlayListName1, [=] { return databaseBound() && nodeSelected(); });
    clicks(menus_.Rename1, menus_.ModifPlaylistName, nodeSelected);
    clicks(menus_.addSongs1, menus_.ADD1, always);
    clicks(menus_.NewSmartPlaylist2, menus_.NewSmartPlaylist1, always);
}

void TForm1::NewSmartPlaylist1Click() {
    platform::dialogs().showMessage(
        tllang::Translate(QStringLiteral("Your Donate,It will be there!")), windowTitle(),
        platform::MessageIcon::None);
}

void TForm1::iPodPhoto1Click() {
    NewSmartPlaylist1Click();
}

// --- The tree's keys --------------------------------------------------------

bool TForm1::treeKeyEventFilter(QObject* watched, QEvent* event) {
    if (TreeView1 == nullptr || watched != TreeView1 || event->type() != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat()) return false;
    TreeView1KeyUp(key->key());
    return false;
}

// On release, so that the F2 which opens an editor is not typed into it.
void TForm1::TreeView1KeyUp(int key) {
    if (DbBusy || captionEditor_->isEditing()) return;
    if (DbPath().isEmpty() || TreeView1->selectedItems().isEmpty()) return;
    if (key == Qt::Key_Delete) menus_.DelPlayListName1->trigger();
    if (key == Qt::Key_F2) menus_.ModifPlaylistName->trigger();
}

// --- Renaming in the tree ---------------------------------------------------

// Only playlists are renamed, never the root, and never while a job holds
// the library.
bool TForm1::TreeView1Editing() const {
    if (DbBusy || ComboBox1->currentIndex() != 0) return false;
    const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
    return !selected.isEmpty() && selected.first() != rootNode();
}

void TForm1::ModifPlaylistNameClick() {
    if (!TreeView1Editing()) return;
    openCaptionEditor(TreeView1->selectedItems().first());
}

void TForm1::openCaptionEditor(QTreeWidgetItem* node) {
    const QScopedValueRollback<bool> allowed(openingCaptionEditor_, true);
    TreeView1->scrollToItem(node);
    TreeView1->editItem(node);
}

// The node keeps its caption unless the database holds the new title; a
// title that another playlist has already (letter case aside; the node's
// own counts too) is refused with the editor opened again.
void TForm1::TreeView1Edited(QTreeWidgetItem* node, const QString& text) {
    if (node == nullptr || DbBusy || node == rootNode() || text.isEmpty()) return;
    const QStringList& titles = session_->catalogue().PlaylistNames;
    const bool taken = std::any_of(titles.begin(), titles.end(), [&](const QString& title) {
        return tldb::SameTextIgnoringCase(title, text);
    });
    if (taken) {
        // Once the editor's commit is over: the box, then the editor again.
        // Not a language key: the message is the same in every language.
        const QPersistentModelIndex index(TreeView1->indexFromItem(node));
        QTimer::singleShot(0, this, [this, index, text] {
            platform::dialogs().showMessage(text + QStringLiteral("have existed,Rename it,please!"),
                                            windowTitle(), platform::MessageIcon::None);
            if (index.isValid()) TreeView1->edit(index);
            emit commandFinished();
        });
        return;
    }
    auto* job = new tlcore::RenamePlaylistJob(session_->DbPath(), node->text(0), text,
                                              session_->catalogueSnapshot());
    const QPersistentModelIndex index(TreeView1->indexFromItem(node));
    connect(job, &tlcore::Job::finished, this, [this, job, index, text] {
        if (job->renamed() > 0 && index.isValid())
            TreeView1->itemFromIndex(index)->setText(0, text);
        emit commandFinished();
    });
    connect(job, &tlcore::Job::failed, this, [this](const tlcore::JobFailure& failure) {
        showFailure(failure);
        emit commandFinished();
    });
    session_->Start(job);
}

// --- New and delete ---------------------------------------------------------

void TForm1::setPlaylistNodes(const QStringList& titles) {
    const QScopedValueRollback<bool> itself(changingTreeItself_, true);
    clearTreeChildren();
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(titles.size());
    for (const QString& title : titles) {
        auto* node = new QTreeWidgetItem({title});
        node->setFlags(node->flags() | Qt::ItemIsEditable);
        nodes.append(node);
    }
    rootNode()->addChildren(nodes);
    rootNode()->setExpanded(true);
}

// The new playlist stands last in file order: its node is selected (which
// lists its songs, none) and opened for a name of the user's choice.
void TForm1::NewPlaylist1Click() {
    if (DbBusy || DbPath().isEmpty() || ComboBox1->currentIndex() != 0) return;
    auto* job = new tlcore::NewPlaylistJob(session_->DbPath(), session_->catalogueSnapshot());
    connect(job, &tlcore::Job::finished, this, [this, job] {
        const QStringList& titles = session_->catalogue().PlaylistNames;
        if (!titles.isEmpty()) {
            setPlaylistNodes(titles);
            const int at = job->name().isEmpty() ? -1 : int(titles.lastIndexOf(job->name()));
            if (at >= 0) {
                QTreeWidgetItem* node = rootNode()->child(at);
                TreeView1->setCurrentItem(node);
                openCaptionEditor(node);
            }
        }
        emit commandFinished();
    });
    connect(job, &tlcore::Job::failed, this, [this](const tlcore::JobFailure& failure) {
        showFailure(failure);
        emit commandFinished();
    });
    session_->Start(job);
}

// Only the ordinary playlist listed in the song list (never the master or a
// smart playlist) of the playlists' mode. The tree then shows the titles
// read again, with nothing selected and the song list empty.
void TForm1::DelPlayListName1Click() {
    const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
    if (DbBusy || DbPath().isEmpty() || selected.isEmpty() || selected.first() == rootNode() ||
        !ordinaryPlaylistListed())
        return;
    auto* job = new tlcore::DeletePlaylistJob(session_->DbPath(), selected.first()->text(0),
                                              session_->catalogueSnapshot());
    connect(job, &tlcore::Job::finished, this, [this] {
        setPlaylistNodes(session_->catalogue().PlaylistNames);
        clearSongList();
        emit commandFinished();
    });
    connect(job, &tlcore::Job::failed, this, [this](const tlcore::JobFailure& failure) {
        showFailure(failure);
        emit commandFinished();
    });
    session_->Start(job);
}

// --- Add to -------------------------------------------------------------------

// The selected songs in list order, into the playlist the entry names (its
// data: the caption escapes "&"). Nothing is read again: a playlist's songs
// are read from the file whenever it is listed.
void TForm1::SongIDToPlaylist(QAction* item) {
    if (DbBusy || DbPath().isEmpty() || item == nullptr) return;
    const QList<int> rows = selectedSongRows();
    if (rows.isEmpty()) return;
    QStringList ids;
    ids.reserve(rows.size());
    for (int row : rows) {
        if (const tldb::TSongInfo* song = songListModel_->songAt(row))
            ids.append(song->TrackIdText());
    }
    auto* job = new tlcore::AddToPlaylistJob(session_->DbPath(), item->data().toString(), ids);
    connect(job, &tlcore::Job::finished, this, [this] { emit commandFinished(); });
    connect(job, &tlcore::Job::failed, this, [this](const tlcore::JobFailure& failure) {
        showFailure(failure);
        emit commandFinished();
    });
    session_->Start(job);
}

}  // namespace tlapp

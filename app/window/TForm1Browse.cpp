// The browse modes and the two fills. The fills run on worker threads; what
// they send is applied here, on the GUI thread, and only when it belongs to
// the current generation (a removal of the device starts a new one).
#include "app/window/TForm1.h"

#include "app/window/BrowseModes.h"
#include "app/window/ShowSelectSongThread.h"
#include "app/window/SongListModel.h"
#include "app/window/selectModeThread.h"
#include "language/Multilanguage.h"

#include <QComboBox>
#include <QScopedValueRollback>
#include <QTreeWidget>

namespace {

QString progressText(const char* key, int percent) {
    return Translate(QLatin1String(key)) + QString::number(percent) + QLatin1Char('%');
}

}  // namespace

QTreeWidgetItem* TForm1::rootNode() const {
    return TreeView1->topLevelItem(0);
}

// The mode box index whose caption is the root node's text (ignoring case);
// -1 when none is.
int TForm1::modeIndexOfRootText() const {
    const QString rootText = rootNode()->text(0);
    for (int index = 0; index < ComboBox1->count(); ++index) {
        if (ComboBox1->itemText(index).compare(rootText, Qt::CaseInsensitive) == 0) return index;
    }
    return -1;
}

bool TForm1::selectionChangeAllowed() const {
    return changingTreeItself_ || !DbBusy;
}

void TForm1::clearTreeChildren() {
    const QScopedValueRollback<bool> itself(changingTreeItself_, true);
    qDeleteAll(rootNode()->takeChildren());
}

void TForm1::clearSongList() {
    songListModel_->clear();
}

// The tree fill: the GUI side of its first and last steps is here, the
// grouping and the catalogue read run on the thread.
void TForm1::startSelectModeThread() {
    startTreeFill(false);
}

void TForm1::startTreeFill(bool readPlaylistNamesFirst) {
    if (DbBusy.exchange(true)) return;
    Panel2->setEnabled(false);
    ComboBox1->setEnabled(false);
    const int modeIndex = ComboBox1->currentIndex();
    const BrowseMode mode = BrowseModeFromIndex(modeIndex);
    rootNode()->setExpanded(true);
    clearTreeChildren();
    rootNode()->setText(0, ComboBox1->itemText(modeIndex));

    selectModeThread::Input input;
    input.mode = mode;
    input.names =
        mode == BrowseMode::FileType ? catalogue_.FileTypeNames : catalogue_.PlaylistNames;
    input.songs = catalogue_.SongList;
    input.dbPath = dbPath_;
    input.readPlaylistNamesFirst = readPlaylistNamesFirst;
    auto* worker = new selectModeThread(std::move(input), generation_, this);
    const quint64 generation = generation_;
    connect(worker, &selectModeThread::playlistNamesRead, this,
            [this, generation](const QStringList& names, const QStringList& ordinary, bool ok,
                               const QString& key) {
                if (generation == generation_) onPlaylistNamesRead(names, ordinary, ok, key);
            });
    connect(worker, &selectModeThread::progress, this, [this, generation](int percent) {
        if (generation == generation_)
            setStatusText(progressText("Loading information, Please wait ...", percent));
    });
    connect(worker, &selectModeThread::childrenReady, this,
            [this, generation](const QStringList& children) {
                if (generation == generation_) onTreeChildrenReady(children);
            });
    connect(worker, &QThread::finished, this, [this, worker] { onTreeFillFinished(worker); });
    workers_.removeAll(nullptr);
    workers_.append(worker);
    worker->start();
}

void TForm1::onPlaylistNamesRead(const QStringList& names, const QStringList& ordinary, bool ok,
                                 const QString& userMessageKey) {
    catalogue_.PlaylistNames = names;
    catalogue_.OrdinaryPlaylists = ordinary;
    if (!ok) showUnsupportedDatabase(userMessageKey);
}

void TForm1::onTreeChildrenReady(const QStringList& children) {
    const QScopedValueRollback<bool> itself(changingTreeItself_, true);
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(children.size());
    for (const QString& text : children) {
        auto* node = new QTreeWidgetItem({text});
        // Editable so that a rename can open the caption editor on it.
        node->setFlags(node->flags() | Qt::ItemIsEditable);
        nodes.append(node);
    }
    rootNode()->addChildren(nodes);
    rootNode()->setExpanded(true);
}

void TForm1::onTreeFillFinished(selectModeThread* worker) {
    worker->deleteLater();
    if (worker->generation() != generation_) return;
    const selectModeThread::CatalogueResult& result = worker->result();
    if (result.read) {
        catalogue_.SongList = result.songList;
        catalogue_.SongIds = result.songIds;
        catalogue_.FileTypeNames = result.fileTypeNames;
        setStatusText(QString());
    }
    endFill(true);
}

void TForm1::RefreshSonginfo() {
    clearSongList();
    const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
    if (selected.isEmpty() || selected.first() == rootNode() || DbBusy) return;
    startShowSelectSongThread(selected.first()->text(0));
}

void TForm1::startShowSelectSongThread(const QString& nodeText) {
    if (DbBusy.exchange(true)) return;
    ComboBox1->setEnabled(false);
    // The box shows the mode the tree shows; the tree's mode decides.
    const int modeIndex = modeIndexOfRootText();
    if (modeIndex >= 0) ComboBox1->setCurrentIndex(modeIndex);

    ShowSelectSongThread::Input input;
    input.NodeText = nodeText;
    input.mode = BrowseModeFromIndex(modeIndex);
    input.songs = catalogue_.SongList;
    input.dbPath = dbPath_;
    input.ordinaryPlaylistShown = catalogue_.OrdinaryPlaylistShown;
    auto* worker = new ShowSelectSongThread(std::move(input), generation_, this);
    const quint64 generation = generation_;
    connect(worker, &ShowSelectSongThread::progress, this, [this, generation](int percent) {
        if (generation == generation_)
            setStatusText(progressText("Loading songs information, Please wait ...", percent));
    });
    connect(worker, &QThread::finished, this, [this, worker] { onSongListFillFinished(worker); });
    workers_.removeAll(nullptr);
    workers_.append(worker);
    worker->start();
}

void TForm1::onSongListFillFinished(ShowSelectSongThread* worker) {
    worker->deleteLater();
    if (worker->generation() != generation_) return;
    const ShowSelectSongThread::Result& result = worker->result();
    if (worker->input().mode == BrowseMode::Playlists) {
        catalogue_.PlaylistTrackIds = result.playlistTrackIds;
        catalogue_.OrdinaryPlaylistShown = result.ordinaryPlaylistShown;
    }
    songListModel_->setRows(worker->input().songs, result.rows);
    setStatusText(QString());
    endFill(false);
}

// Whatever happened inside a fill, its end makes the window usable again.
void TForm1::endFill(bool treeFill) {
    DbBusy = false;
    ComboBox1->setEnabled(true);
    if (treeFill) {
        Panel2->setEnabled(true);
        emit treeFillFinished();
    } else {
        emit songListFillFinished();
    }
}

void TForm1::ComboBox1Select(int index) {
    if (modeIndexOfRootText() != index && !DbBusy) startSelectModeThread();
}

// The box is no place to type: the shown mode's name comes back at once.
void TForm1::ComboBox1Change() {
    ComboBox1->setEditText(rootNode()->text(0));
}

void TForm1::TreeView1Change() {
    RefreshSonginfo();
}

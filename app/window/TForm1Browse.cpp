// The browse modes and the two fills. The fills are jobs of the core; what
// they report is shown here, on the GUI thread. A fill cancelled by a change
// of binding reports nothing more.
#include "app/window/TForm1.h"

#include "app/window/SongListModel.h"
#include "core/BrowseModes.h"
#include "core/JobFailure.h"
#include "core/LibrarySession.h"
#include "core/ShowSelectSongThread.h"
#include "core/selectModeThread.h"
#include "language/Multilanguage.h"

#include <QComboBox>
#include <QScopedValueRollback>
#include <QTreeWidget>

namespace tlapp {

namespace {

QString progressText(const char* key, int percent) {
    return tllang::Translate(QLatin1String(key)) + QString::number(percent) + QLatin1Char('%');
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

bool TForm1::ordinaryPlaylistListed() const {
    return ComboBox1->currentIndex() == 0 && session_->OrdinaryPlaylistShown();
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
// grouping and the catalogue read run in the core.
void TForm1::startSelectModeThread() {
    startTreeFill(false);
}

void TForm1::startTreeFill(bool readPlaylistNamesFirst) {
    const int modeIndex = ComboBox1->currentIndex();
    tlcore::selectModeThread* job =
        session_->FillTree(tlcore::BrowseModeFromIndex(modeIndex), readPlaylistNamesFirst);
    if (job == nullptr) return;  // busy
    Panel2->setEnabled(false);
    ComboBox1->setEnabled(false);
    rootNode()->setExpanded(true);
    clearTreeChildren();
    rootNode()->setText(0, ComboBox1->itemText(modeIndex));
    connect(job, &tlcore::Job::progress, this, [this](int percent) {
        setStatusText(progressText("Loading information, Please wait ...", percent));
    });
    connect(job, &tlcore::selectModeThread::childrenReady, this, &TForm1::onTreeChildrenReady);
    connect(job, &tlcore::Job::finished, this, [this, job] { onTreeFillFinished(*job); });
    connect(job, &tlcore::Job::failed, this, &TForm1::onTreeFillFailed);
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

void TForm1::onTreeFillFinished(const tlcore::selectModeThread& job) {
    if (job.catalogueRead()) setStatusText(QString());
    endFill(true);
}

// A file that is no database gets its prescribed status text (the core has
// unbound it); any other failure empties the views, since no part of the
// catalogue was kept, and is shown in the error box.
void TForm1::onTreeFillFailed(const tlcore::JobFailure& failure) {
    clearTreeChildren();
    clearSongList();
    if (!failure.userMessageKey.isEmpty()) {
        setStatusText(tllang::Translate(failure.userMessageKey));
    } else {
        setStatusText(QString());
        showFailure(failure);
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
    if (DbBusy) return;
    // The box shows the mode the tree shows; the tree's mode decides.
    const int modeIndex = modeIndexOfRootText();
    if (modeIndex >= 0) ComboBox1->setCurrentIndex(modeIndex);
    tlcore::ShowSelectSongThread* job =
        session_->FillSongList(nodeText, tlcore::BrowseModeFromIndex(modeIndex));
    if (job == nullptr) return;
    ComboBox1->setEnabled(false);
    connect(job, &tlcore::Job::progress, this, [this](int percent) {
        setStatusText(progressText("Loading songs information, Please wait ...", percent));
    });
    connect(job, &tlcore::Job::finished, this, [this, job] { onSongListFillFinished(*job); });
    connect(job, &tlcore::Job::failed, this, &TForm1::onSongListFillFailed);
}

void TForm1::onSongListFillFinished(const tlcore::ShowSelectSongThread& job) {
    songListModel_->setRows(job.input().catalogue, job.result().rows);
    setStatusText(QString());
    endFill(false);
}

void TForm1::onSongListFillFailed(const tlcore::JobFailure& failure) {
    clearSongList();
    setStatusText(QString());
    showFailure(failure);
    endFill(false);
}

// Whatever happened inside a fill, its end makes the window usable again.
void TForm1::endFill(bool treeFill) {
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

}  // namespace tlapp

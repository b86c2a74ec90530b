// Add Song(s): the tree menu's "Add Song(s)" (which the song list's entry and
// the main menu's "Add" click) opens the open dialog; the files chosen, or the
// files and folders dropped onto the window from a file manager, are copied
// onto the device and entered in its database by a job of the core. The
// window words what the job reports: the file being added in the status line,
// the copy noted after the capacity text, a message box per refused file, the
// progress and a Cancel button in the status strip. At the end the tree's root
// is selected and the views are refreshed.
#include "app/window/TForm1.h"

#include "core/AddSongsJob.h"
#include "core/LibrarySession.h"
#include "db/DeviceDatabasePath.h"
#include "edit/AddTargetPlaylist.h"
#include "edit/MusicFolder.h"
#include "language/AddSongTexts.h"
#include "language/Multilanguage.h"
#include "platform/Dialogs.h"
#include "platform/FileNameBytes.h"
#include "tools/CopyProgressStrip.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <QUrl>

namespace tlapp {
namespace {

using tllang::InterfaceLanguageLookup;

// The local files and folders a drag carries; empty when it carries none.
QStringList LocalPaths(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        // The path's own bytes: Qt's decoding would turn a name that is not
        // UTF-8 into one that opens nothing.
        paths << (url.host().isEmpty() ? platform::DecodeFileName(QByteArray::fromPercentEncoding(
                                             url.path(QUrl::FullyEncoded).toLatin1()))
                                       : url.toLocalFile());
    }
    return paths;
}

// The file type texts of the new tracks, in the interface language, looked
// up here on the GUI thread for the job to use.
QMap<tlmedia::MediaKind, QString> TranslatedFileTypeTexts() {
    QMap<tlmedia::MediaKind, QString> texts;
    const auto text = tllang::FileTypeTexts(InterfaceLanguageLookup());
    for (tlmedia::MediaKind kind : {tlmedia::MediaKind::Aac, tlmedia::MediaKind::Mp3,
                                    tlmedia::MediaKind::Mpeg4Video, tlmedia::MediaKind::Wav})
        texts.insert(kind, text(kind));
    return texts;
}

}  // namespace

void TForm1::connectAddSongsCommands() {
    // The song list's entry and the main menu's "Add" click this one
    // (TForm1Playlists.cpp).
    connect(menus_.ADD1, &QAction::triggered, this, &TForm1::ADD1Click);
    setAcceptDrops(true);
}

// Without a database there is nothing to add to, so no dialog opens either.
void TForm1::ADD1Click() {
    if (DbBusy || DbPath().isEmpty()) return;
    const QStringList chosen = platform::dialogs().chooseOpenFiles(
        tllang::Translate(QStringLiteral("Add Song(s)...")), QString(),
        tllang::Translate(QStringLiteral("Media File")) +
            QStringLiteral("(*.mp3 *.m4a *.mp4 *.wav)"),
        true);
    if (chosen.isEmpty()) return;
    AddSongs(chosen);
}

// The ordinary playlist selected in the playlists' mode receives the new
// songs besides the master playlist; anything else: the master playlist only.
QString TForm1::addTargetPlaylist() const {
    if (ComboBox1->currentIndex() != 0) return {};
    const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
    if (selected.isEmpty() || selected.first() == rootNode()) return {};
    return tledit::TargetPlaylistFor(selected.first()->text(0),
                                     session_->catalogue().OrdinaryPlaylists);
}

bool TForm1::AddSongs(const QStringList& sources) {
    if (DbBusy || DbPath().isEmpty() || sources.isEmpty()) return false;
    tlcore::AddSongsJob::Input input;
    input.dbPath = DbPath();
    input.deviceRoot = tldb::DeviceRootOfDatabaseFile(input.dbPath);
    if (input.deviceRoot.isEmpty()) return false;
    input.sources = sources;
    input.folderName = tledit::ChooseMusicFolder(tledit::SystemRandomSource());
    input.targetPlaylist = addTargetPlaylist();
    input.fileTypeTexts = TranslatedFileTypeTexts();
    input.catalogue = session_->catalogueSnapshot();
    if (seams_.measureDrive) {
        input.freeBytes = [measure = seams_.measureDrive](const QString& folder) {
            return qint64(measure(folder).freeBytes);
        };
    }
    auto* job = new tlcore::AddSongsJob(std::move(input));
    if (!session_->Start(job)) return false;

    Panel2->setEnabled(false);
    ComboBox1->setEnabled(false);
    CopyProgress->attach(job);
    iPodInfoResize();
    connect(job, &tlcore::AddSongsJob::adding, this, [this](int, const QString& fileName) {
        setStatusText(tllang::AddingStatusText(InterfaceLanguageLookup(), fileName));
    });
    connect(job, &tlcore::AddSongsJob::diskInfoChanged, this, &TForm1::iPodDiskInfo);
    connect(job, &tlcore::AddSongsJob::copied, this, [this](const QString& fileName) {
        InfoMessage->setText(InfoMessage->text() +
                             tllang::AddCompleteText(InterfaceLanguageLookup(), fileName));
        InfoMessage->adjustSize();
        iPodInfoResize();
    });
    connect(
        job, &tlcore::AddSongsJob::refused, this,
        [this](tledit::AddOutcome refusal, const QString& fileName) {
            showAddMessage(tllang::AddRefusalText(InterfaceLanguageLookup(), refusal, fileName));
        });
    connect(job, &tlcore::AddSongsJob::batchEnded, this, [this] { setStatusText(QString()); });
    // Also after a failure or a cancel by the core.
    connect(job, &tlcore::Job::settled, this, [this] {
        Panel2->setEnabled(true);
        ComboBox1->setEnabled(true);
    });
    connect(job, &tlcore::Job::finished, this, [this, job] { onAddSongsFinished(*job); });
    connect(job, &tlcore::Job::failed, this, [this](const tlcore::JobFailure& failure) {
        setStatusText(QString());
        iPodDiskInfo();
        showFailure(failure);
        emit commandFinished();
    });
    return true;
}

// The catalogue has been read again (the core put it in place). The root is
// selected; in the playlists' mode the song list is refreshed for it, in the
// other modes the tree is filled again, since new songs may bring new groups.
// A commit that failed after earlier ones had gone in is shown last.
void TForm1::onAddSongsFinished(const tlcore::AddSongsJob& job) {
    if (!TmpMsg->text().isEmpty()) setStatusText(QString());
    {
        const QScopedValueRollback<bool> itself(changingTreeItself_, true);
        TreeView1->setCurrentItem(rootNode());
    }
    iPodDiskInfo();
    if (ComboBox1->currentIndex() != 0) {
        startSelectModeThread();
    } else {
        RefreshSonginfo();
    }
    if (!job.result().status) {
        const tldb::DbStatus& status = job.result().status;
        showFailure({status.kind, status.message, status.offset, QString()});
    }
    emit commandFinished();
}

// Refusals can come faster than a person closes the boxes; each waits for the
// one before it instead of opening over it.
void TForm1::showAddMessage(const QString& text) {
    pendingAddMessages_ << text;
    if (showingAddMessages_) return;
    const QScopedValueRollback<bool> showing(showingAddMessages_, true);
    while (!pendingAddMessages_.isEmpty()) {
        platform::dialogs().showMessage(pendingAddMessages_.takeFirst(), windowTitle(),
                                        platform::MessageIcon::Warning);
    }
}

// Files and folders from a file manager are copied, never moved: the drop
// takes them only as a copy, so the file manager keeps its own.
void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (DbBusy || DbPath().isEmpty() || !(event->possibleActions() & Qt::CopyAction) ||
        LocalPaths(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TForm1::dropEvent(QDropEvent* event) {
    if (!(event->possibleActions() & Qt::CopyAction) || !AddSongs(LocalPaths(event->mimeData()))) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

}  // namespace tlapp

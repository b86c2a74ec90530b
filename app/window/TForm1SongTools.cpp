// The song tools opened from the window: Copy To (the dialog, then the copy as
// a job of the core with its progress in the status strip) and the donation
// window.
#include "app/window/TForm1.h"

#include "app/window/SongListModel.h"
#include "core/CopySongsJob.h"
#include "core/LibrarySession.h"
#include "language/Multilanguage.h"
#include "platform/Dialogs.h"
#include "tools/CopyProgressStrip.h"
#include "tools/CopySongsMessages.h"
#include "tools/TCopySongs.h"
#include "tools/TDonateWin.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QTreeView>

#include <algorithm>

namespace tlapp {
namespace {

// The songs of the selected rows in list order, with the texts the list
// shows: taken once, when the copy starts, so later changes of the list or
// the catalogue do not reach the copy.
std::vector<tledit::ExportSong> SelectedSongs(const QTreeView* list, const SongListModel* model) {
    QModelIndexList rows = list->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<tledit::ExportSong> songs;
    songs.reserve(size_t(rows.size()));
    for (const QModelIndex& row : rows) {
        if (const tldb::TSongInfo* song = model->songAt(row.row()))
            songs.push_back({{song->Title(), song->Album(), song->Artist()}, song->Location()});
    }
    return songs;
}

}  // namespace

void TForm1::CopyTodiskClick() {
    if (DbBusy || !SongPlayList->selectionModel()->hasSelection()) return;
    auto* dialog = new tltools::TCopySongs(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tllang::Translate(QStringLiteral("Copy Songs To")));
    connect(dialog, &tltools::TCopySongs::copyRequested, this, &TForm1::CopySelectedSongs);
    dialog->show();
}

void TForm1::CopySelectedSongs(const tltools::CopySongsChoice& choice) {
    tledit::ExportRequest request;
    request.deviceRoot = IpodDrive();
    request.targetFolder = choice.folder;
    request.rule = choice.rule;
    request.overwrite = choice.overwrite;
    request.songs = SelectedSongs(SongPlayList, songListModel_);
    if (request.songs.empty()) return;
    if (request.deviceRoot.isEmpty()) return;
    auto* job = new tlcore::CopySongsJob(std::move(request));
    if (!session_->Start(job)) return;
    CopyProgress->attach(job);
    iPodInfoResize();
    connect(job, &tlcore::CopySongsJob::songStarted, this, [this](int, const QString& fileName) {
        setStatusText(tltools::CopyingStatusText(fileName));
    });
    connect(job, &tlcore::Job::finished, this, [this, job] {
        setStatusText(tltools::CopySummaryText(job->summary()));
        const QString failures = tltools::CopyFailuresMessage(job->summary(), job->request());
        if (!failures.isEmpty())
            platform::dialogs().showMessage(failures, windowTitle(),
                                            platform::MessageIcon::Warning);
        emit commandFinished();
    });
}

void TForm1::N7Click() {
    auto* window = new tltools::TDonateWin(this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(tllang::Translate(QStringLiteral("Donate")));
    window->ShowVariantForSystemLanguage();
    window->show();
}

}  // namespace tlapp

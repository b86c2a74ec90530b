// The song list's song information commands: "Song Info ..." opens the song
// information dialog, the "Rating" submenu sets a rating in one step. The
// dialog and the rating command ask the core, which writes off the GUI
// thread; the window then shows the core's catalogue in the song list.
#include "app/window/TForm1.h"

#include "app/window/SongListModel.h"
#include "core/LibrarySession.h"
#include "core/SongInfoJobs.h"
#include "tools/RatingStars.h"
#include "tools/TChangeInfoWin.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTreeView>

namespace tlapp {
namespace {

constexpr int kPointsPerStar = tltools::RatingStars::kPointsPerStar;

}  // namespace

void TForm1::connectSongInfoCommands() {
    connect(menus_.ChangeInfo1, &QAction::triggered, this, &TForm1::ChangeInfo1Click);
    // The main menu's entry repeats the context menu's, with its conditions.
    connect(menus_.N5, &QAction::triggered, menus_.ChangeInfo1, &QAction::trigger);
    connect(menus_.Rating1, &QMenu::aboutToShow, this, &TForm1::Rating1Click);
    connect(menus_.None1, &QAction::triggered, this, [this] { SetRatingClick(0); });
    for (int stars = 1; stars <= menus_.Stars.size(); ++stars) {
        connect(menus_.Stars[stars - 1], &QAction::triggered, this,
                [this, stars] { SetRatingClick(stars * kPointsPerStar); });
    }
}

const tldb::TSongInfo* TForm1::singleSelectedSong() const {
    if (songListModel_->rowCount() < 1) return nullptr;
    const QModelIndexList rows = SongPlayList->selectionModel()->selectedRows();
    if (rows.size() != 1) return nullptr;
    return songListModel_->songAt(rows.front().row());
}

tltools::TChangeInfoWin* TForm1::changeInfoWin() const {
    return changeInfoWin_;
}

void TForm1::ChangeInfo1Click() {
    const tldb::TSongInfo* song = singleSelectedSong();
    if (song == nullptr) return;
    auto* dialog = new tltools::TChangeInfoWin(*session_, this);
    changeInfoWin_ = dialog;
    dialog->FillFrom(*song);
    connect(dialog, &tltools::TChangeInfoWin::songInfoSaved, this,
            [this] { songListModel_->replaceCatalogue(session_->catalogueSnapshot()); });
    dialog->open();
}

void TForm1::Rating1Click() {
    const tldb::TSongInfo* selected = singleSelectedSong();
    if (selected == nullptr) return;
    for (const tldb::TSongInfo& song : session_->catalogue().SongList) {
        if (song.TrackIdText() != selected->TrackIdText()) continue;
        // A rating of other software (50, say) marks nothing and keeps the marks.
        const QList<QAction*> items = QList<QAction*>{menus_.None1} + menus_.Stars;
        if (song.Rating % kPointsPerStar == 0 && song.Rating / kPointsPerStar < items.size())
            items[song.Rating / kPointsPerStar]->setChecked(true);
        return;
    }
}

void TForm1::SetRatingClick(int rating) {
    const tldb::TSongInfo* song = singleSelectedSong();
    if (song == nullptr || DbPath().isEmpty()) return;
    auto* job = new tlcore::SongRatingJob(session_->DbPath(), song->TrackIdText(), rating,
                                          session_->catalogueSnapshot());
    connect(job, &tlcore::Job::finished, this, [this] {
        songListModel_->replaceCatalogue(session_->catalogueSnapshot());
        emit commandFinished();
    });
    connect(job, &tlcore::Job::failed, this, [this](const tlcore::JobFailure& failure) {
        showFailure(failure);
        emit commandFinished();
    });
    session_->Start(job);  // while another job holds the library: nothing
}

}  // namespace tlapp

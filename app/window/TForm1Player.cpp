// The preview player in the device strip: its row, the Play command and the
// keys and clicks that lead to it, folding the row, and the player's part in
// device removal and in closing the window.
#include "app/window/TForm1.h"

#include "app/window/PlayerRow.h"
#include "app/window/PlayerSlider.h"
#include "app/window/SongListModel.h"
#include "app/window/SongListPreviewSource.h"
#include "core/LibrarySession.h"
#include "core/preview/PreviewPlayer.h"
#include "core/preview/SongFileSearchJob.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QTreeView>

namespace tlapp {

// The row lies below the strip's first row and shows when the strip unfolds.
void TForm1::buildPlayerRow() {
    previewSongs_ = std::make_unique<SongListPreviewSource>(*SongPlayList, *songListModel_);
    tlcore::PreviewPlayer::Environment environment;
    environment.dbBusy = [this] { return DbBusy.load(); };
    environment.databaseBound = [this] { return !DbPath().isEmpty(); };
    environment.findSongFile =
        tlcore::SearchSongFilesOn(session_->runner(), [this] { return IpodDrive(); });
    preview_ = new tlcore::PreviewPlayer(*previewSongs_, std::move(environment), this);
    PlayTimer = preview_->PlayTimer();
    playerRow_ = new PlayerRow(iPodInfo);
    playerRow_->attach(preview_);
    playerRow_->setGeometry(0, DeviceStripHeight, iPodInfo->width(),
                            DeviceStripWithPlayerHeight - DeviceStripHeight);
    ShowMp3->installEventFilter(this);
    HideMp3->installEventFilter(this);
    SongPlayList->installEventFilter(this);
}

void TForm1::connectPlayerEvents() {
    connect(menus_.PlayMp3Song, &QAction::triggered, this, &TForm1::PlayMp3SongClick);
    connect(SongPlayList, &QTreeView::doubleClicked, this, &TForm1::SongPlayListDblClick);
    connect(SongPlayList->selectionModel(), &QItemSelectionModel::selectionChanged, preview_,
            &tlcore::PreviewPlayer::SongPlayListSelectItem);
    connect(preview_, &tlcore::PreviewPlayer::songListFocusWanted, SongPlayList,
            [this] { SongPlayList->setFocus(); });
}

// At the first show: the component, with the audio output it opens. Without
// any output the player's controls and the Play entry are disabled, silently.
void TForm1::FormShow() {
    std::unique_ptr<platform::AudioPlayer> player =
        seams_.createAudioPlayer ? seams_.createAudioPlayer() : platform::CreateAudioPlayer();
    preview_->FormShow(std::move(player), playerRow_->VolumeSlider->width());
    menus_.PlayMp3Song->setEnabled(preview_->isPresent());
}

void TForm1::PlayMp3SongClick() {
    preview_->PlayMp3SongClick();
}

void TForm1::SongPlayListDblClick() {
    menus_.PlayMp3Song->trigger();  // a disabled entry does nothing
}

bool TForm1::SongPlayListKeyDown(QKeyEvent* event) {
    if (DbBusy) return false;
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    menus_.PlayMp3Song->trigger();
    return true;
}

void TForm1::ShowMp3Click() {
    HideMp3->show();
    ShowMp3->hide();
    iPodInfo->setFixedHeight(DeviceStripWithPlayerHeight);
}

void TForm1::HideMp3Click() {
    ShowMp3->show();
    HideMp3->hide();
    iPodInfo->setFixedHeight(DeviceStripHeight);
}

bool TForm1::isSongInPlayer(const QString& songId) const {
    return preview_->isSongLoaded(songId);
}

bool TForm1::playerEventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == ShowMp3) ShowMp3Click();
        if (watched == HideMp3) HideMp3Click();
    }
    if (watched == SongPlayList && event->type() == QEvent::KeyPress)
        return SongPlayListKeyDown(static_cast<QKeyEvent*>(event));
    return false;
}

}  // namespace tlapp

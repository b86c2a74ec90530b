// Deleting the selected songs: the song list's "Delete", the main menu's
// Song > "Delete" and the list's Delete key. In an ordinary playlist the songs
// leave that playlist only; anywhere else they leave the library, and the
// user chooses whether their music files go too. The window asks and shows;
// the core rewrites the database, then (only once that is committed) deletes
// the files, and reads the tracks again off the GUI thread.
#include "app/window/TForm1.h"

#include "app/window/SongListModel.h"
#include "core/DeleteSongsJob.h"
#include "core/LibrarySession.h"
#include "language/Multilanguage.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>

namespace tlapp {
namespace {

using tllang::Translate;

QString messageCaption() {
    return Translate(QStringLiteral("Message"));
}

}  // namespace

void TForm1::connectDeleteSongsCommands() {
    connect(menus_.DelSongs1, &QAction::triggered, this, &TForm1::DelSongs1Click);
    connect(menus_.N2, &QAction::triggered, this, [this] {
        if (!DbPath().isEmpty() && !selectedSongRows().isEmpty()) menus_.DelSongs1->trigger();
    });
}

// The selected rows in list order (the selection keeps the order of clicks).
// The list selects whole rows, so its ranges give them; asking the model for
// selectedRows() instead costs a pass over every range for each row.
QList<int> TForm1::selectedSongRows() const {
    QList<int> rows;
    if (songListModel_->rowCount() < 1) return rows;
    for (const QItemSelectionRange& range : SongPlayList->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void TForm1::DelSongs1Click() {
    if (DbBusy || DbPath().isEmpty()) return;
    const QList<int> rows = selectedSongRows();
    if (rows.isEmpty()) return;
    tledit::SongDeletionView view;
    view.ordinaryPlaylistShown = ordinaryPlaylistListed();
    if (view.ordinaryPlaylistShown) {
        const QList<QTreeWidgetItem*> node = TreeView1->selectedItems();
        if (node.isEmpty()) return;
        view.playlistTitle = node.first()->text(0);
    }
    // The songs are taken now: while the boxes below wait for the user, the
    // list may be filled anew (a change made by another program).
    struct ChosenSong {
        QString id;
        QString title;
    };
    QList<ChosenSong> chosen;
    for (int row : rows) {
        if (const tldb::TSongInfo* song = songListModel_->songAt(row))
            chosen.append({song->TrackIdText(), song->Title()});
    }
    const std::shared_ptr<const tldb::Catalogue> shown = session_->catalogueSnapshot();
    const QString dbPath = DbPath();
    setStatusText(Translate(QStringLiteral("Deleting songs information...")));

    const bool withFiles =
        !view.ordinaryPlaylistShown &&
        platform::dialogs().askYesNo(
            Translate(QStringLiteral("Whether to delete iPod with songs files ?")),
            messageCaption());
    // The song loaded in the player stays, with its file.
    QStringList deletionList;
    for (const ChosenSong& song : std::as_const(chosen)) {
        if (isSongInPlayer(song.id)) {
            platform::dialogs().showMessage(
                song.title + u' ' +
                    Translate(QStringLiteral(
                        "Song can not be deleted, Please stop its broadcast later deleted !")),
                messageCaption(), platform::MessageIcon::Warning);
            continue;
        }
        deletionList.append(song.id);
    }
    // If the device went, another job began or the library was read anew
    // meanwhile, the user's choice no longer says what it said: nothing goes.
    if (deletionList.isEmpty() || DbPath() != dbPath || DbBusy ||
        session_->catalogueSnapshot() != shown) {
        setStatusText(QString());
        return;
    }
    startSongDeletion(std::move(view), std::move(deletionList), withFiles);
}

void TForm1::startSongDeletion(tledit::SongDeletionView view, QStringList deletionList,
                               bool withFiles) {
    tlcore::DeleteSongsJob::Input input;
    input.dbPath = DbPath();
    input.deviceRoot = withFiles ? IpodDrive() : QString();
    input.deletionList = std::move(deletionList);
    input.view = std::move(view);
    input.listedTrackIds.reserve(songListModel_->rowCount());
    for (int row = 0; row < songListModel_->rowCount(); ++row)
        input.listedTrackIds.append(songListModel_->songAt(row)->TrackIdText());
    input.catalogue = session_->catalogueSnapshot();
    auto* job = new tlcore::DeleteSongsJob(std::move(input));
    connect(job, &tlcore::Job::finished, this, [this, job] {
        // The tree stays as it is: a group may be left without songs until
        // the view is filled again.
        songListModel_->setRows(session_->catalogueSnapshot(), job->listedRowsAfter());
        iPodDiskInfo();
        setStatusText(QString());
        const std::size_t notDeleted = job->result().files.notDeleted.size();
        if (notDeleted > 0) {
            platform::dialogs().showMessage(Translate(QStringLiteral("Song files not deleted:")) +
                                                u' ' + QString::number(notDeleted),
                                            messageCaption(), platform::MessageIcon::Warning);
        }
        emit commandFinished();
    });
    connect(job, &tlcore::Job::failed, this, [this](const tlcore::JobFailure& failure) {
        setStatusText(QString());
        showFailure(failure);
        emit commandFinished();
    });
    if (!session_->Start(job)) setStatusText(QString());
}

}  // namespace tlapp

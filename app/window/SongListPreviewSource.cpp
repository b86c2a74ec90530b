/*
 * Lets the preview player read the song list: counts and entries come from the model's rows, the
 * selection from the view.
 */
#include "app/window/SongListPreviewSource.h"

#include "app/window/SongListModel.h"

#include <QItemSelectionModel>
#include <QTreeView>

#include <algorithm>

namespace tlapp {

SongListPreviewSource::SongListPreviewSource(const QTreeView& view, const SongListModel& model)
    : view_(view), model_(model) {}

int SongListPreviewSource::count() const {
    return model_.rowCount();
}

tlcore::PreviewSong SongListPreviewSource::at(int row) const {
    const tldb::TSongInfo* song = model_.songAt(row);
    // A row outside the model yields an empty song.
    if (!song) return {};
    return {song->Title(), song->Location(), song->TrackIdText()};
}

QList<int> SongListPreviewSource::selectedRows() const {
    QList<int> rows;
    if (const QItemSelectionModel* selection = view_.selectionModel()) {
        const QModelIndexList selected = selection->selectedRows();
        for (const QModelIndex& index : selected)
            rows << index.row();
    }
    // The selection model's order is not list order, so the rows are sorted.
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace tlapp

#pragma once
#include "core/preview/PreviewPlayer.h"

class QTreeView;

namespace tlapp {

class SongListModel;

// The song list as the preview player reads it: each row's title, File Path
// and Song ID columns, and the rows the user has selected.
class SongListPreviewSource final : public tlcore::PreviewSongList {
public:
    SongListPreviewSource(const QTreeView& view, const SongListModel& model);

    int count() const override;
    tlcore::PreviewSong at(int row) const override;
    // In list order.
    QList<int> selectedRows() const override;

private:
    const QTreeView& view_;
    const SongListModel& model_;
};

}  // namespace tlapp

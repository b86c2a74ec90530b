/*
 * A read-only table whose rows are positions into a shared catalogue's song list, each cell
 * showing the song's text slot for its column. setRows and clear reset the whole model,
 * replaceCatalogue swaps the catalogue under unchanged rows, and songAt is the bounds check that
 * data and outside callers share.
 */
#include "app/window/SongListModel.h"

#include <algorithm>

namespace tlapp {

namespace {
// One column per song text slot, so column n reads Texts[n].
constexpr int columnCount_ = static_cast<int>(tldb::kSongSlotCount);
}

QStringList DesignedColumnCaptions() {
    return {QStringLiteral("Title"),     QStringLiteral("Album"),     QStringLiteral("Artist"),
            QStringLiteral("Genre"),     QStringLiteral("Comment"),   QStringLiteral("Composer"),
            QStringLiteral("File Type"), QStringLiteral("File Path"), QStringLiteral("Song ID")};
}

QStringList ColumnCaptionKeys() {
    QStringList keys = DesignedColumnCaptions();
    // Only the second caption differs: its language key keeps the spelling Ablum.
    keys[1] = QStringLiteral("Ablum");
    return keys;
}

SongListModel::SongListModel(QObject* parent)
    : QAbstractTableModel(parent), headers_(DesignedColumnCaptions()) {}

void SongListModel::setRows(std::shared_ptr<const tldb::Catalogue> catalogue,
                            std::vector<int> rows) {
    beginResetModel();
    catalogue_ = std::move(catalogue);
    rows_ = std::move(rows);
    endResetModel();
}

void SongListModel::clear() {
    // Already empty: no reset and no signals to the views.
    if (rows_.empty() && !catalogue_) return;
    beginResetModel();
    catalogue_.reset();
    rows_.clear();
    endResetModel();
}

void SongListModel::replaceCatalogue(std::shared_ptr<const tldb::Catalogue> catalogue) {
    const std::size_t songs = catalogue ? catalogue->SongList.size() : 0;
    // A row at or past the new song count would index beyond the list, so the model empties
    // instead; rows {5, 12} over 10 songs clear, since 12 >= 10. A null catalogue counts as zero
    // songs.
    if (std::any_of(rows_.begin(), rows_.end(),
                    [songs](int row) { return std::size_t(row) >= songs; })) {
        clear();
        return;
    }
    catalogue_ = std::move(catalogue);
    // The rows are unchanged, so a change of every cell is signalled rather than a reset.
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount_ - 1));
}

void SongListModel::setHeaderTexts(const QStringList& captions) {
    // Extra captions are ignored and missing ones keep their old text; the signal still covers
    // every column.
    for (int column = 0; column < columnCount_ && column < captions.size(); ++column)
        headers_[column] = captions[column];
    emit headerDataChanged(Qt::Horizontal, 0, columnCount_ - 1);
}

const tldb::TSongInfo* SongListModel::songAt(int row) const {
    if (!catalogue_ || row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    return &catalogue_->SongList[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)])];
}

int SongListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SongListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant SongListModel::data(const QModelIndex& index, int role) const {
    const tldb::TSongInfo* song = index.isValid() ? songAt(index.row()) : nullptr;
    if (song == nullptr) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return song->Texts[static_cast<std::size_t>(index.column())];
    if (role == Qt::TextAlignmentRole && index.column() == SongIdColumn)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

QVariant SongListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount_)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) return headers_[section];
    if (role == Qt::TextAlignmentRole && section == SongIdColumn)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

Qt::ItemFlags SongListModel::flags(const QModelIndex& index) const {
    // Read-only rows: selectable, never editable in place.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace tlapp

#pragma once
#include "db/Catalogue.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>
#include <vector>

namespace tlapp {

// The rows of the song list: positions into the song records of a shared,
// read-only catalogue. A model rather than one widget item per cell keeps a list of tens
// of thousands of songs quick to fill and to scroll.
//
// Column n shows the record's text slot n: 0 Title, 1 Album, 2 Artist,
// 3 Genre, 4 Comment, 5 Composer, 6 File Type, 7 File Path (the device
// location), 8 Song ID. Other commands read a selected row by these columns.
class SongListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int FilePathColumn = 7;
    static constexpr int SongIdColumn = 8;

    explicit SongListModel(QObject* parent = nullptr);

    // Shows the song records of `catalogue` at `rows`, in that order.
    void setRows(std::shared_ptr<const tldb::Catalogue> catalogue, std::vector<int> rows);
    void clear();
    // The same rows over a catalogue read again after an edit that keeps the
    // track order (song information, rating); emptied when a row is gone.
    void replaceCatalogue(std::shared_ptr<const tldb::Catalogue> catalogue);

    // The column captions, in column order (nine texts).
    void setHeaderTexts(const QStringList& captions);

    // The record behind a row; nullptr outside the rows.
    const tldb::TSongInfo* songAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::shared_ptr<const tldb::Catalogue> catalogue_;
    std::vector<int> rows_;
    QStringList headers_;
};

// The designed column captions and their language keys ("Ablum" for Album).
QStringList DesignedColumnCaptions();
QStringList ColumnCaptionKeys();

}  // namespace tlapp

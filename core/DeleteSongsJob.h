#pragma once
// Deleting the chosen songs as a job of the core, started with
// LibrarySession::Start: the database rewrite, then (when asked, and only
// once the rewrite is committed) the music files of the tracks that left,
// then the tracks read again and the song list's remaining rows found in them.
#include "core/Job.h"
#include "db/Catalogue.h"
#include "edit/DeleteSongFiles.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tlcore {

class DeleteSongsJob final : public Job {
    Q_OBJECT
public:
    struct Input {
        QString dbPath;
        // The device whose files go with the songs; empty: the files stay.
        QString deviceRoot;
        // The songs' track ids as decimal texts (the refused ones left out).
        QStringList deletionList;
        tledit::SongDeletionView view;
        // The track id of each row the song list shows, in row order.
        QStringList listedTrackIds;
        // The catalogue shown now; its playlist titles stay, its tracks are read again.
        std::shared_ptr<const tldb::Catalogue> catalogue;
    };
    explicit DeleteSongsJob(Input input, QObject* parent = nullptr);

    const Input& input() const { return input_; }
    // Once finished: what left the database and which files were deleted.
    const tledit::SongsAndFilesDeletion& result() const { return result_; }
    // Once finished: the rows that stay in the song list, as positions in
    // catalogueAfter()'s songs, in row order.
    const std::vector<int>& listedRowsAfter() const { return rowsAfter_; }
    std::shared_ptr<const tldb::Catalogue> catalogueAfter() const override { return catalogue_; }

protected:
    void run(JobControl& control) override;

private:
    Input input_;
    tledit::SongsAndFilesDeletion result_;
    std::shared_ptr<const tldb::Catalogue> catalogue_;
    std::vector<int> rowsAfter_;
};

// The positions in `catalogue` of the listed songs whose ids are not in
// `removed`, in list order; a listed id the catalogue no longer has is dropped.
std::vector<int> RowsThatStay(const QStringList& listedTrackIds, const QStringList& removed,
                              const tldb::Catalogue& catalogue);

}  // namespace tlcore

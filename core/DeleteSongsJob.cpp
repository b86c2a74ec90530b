/*
 * Deletion job body plus the row mapping it uses: run() deletes through one engine call, throws on
 * failure so nothing after it runs, then rereads the tracks and finds the surviving rows.
 */
#include "core/DeleteSongsJob.h"

#include "core/CatalogueReads.h"
#include "core/JobFailure.h"

#include <QHash>
#include <QSet>

namespace tlcore {

DeleteSongsJob::DeleteSongsJob(Input input, QObject* parent)
    : Job(parent), input_(std::move(input)) {}

void DeleteSongsJob::run(JobControl&) {
    const Input& in = input_;
    ThrowIfFailed(
        tledit::DeleteSongsAndFiles(in.dbPath, in.deviceRoot, in.deletionList, in.view, &result_));
    // Reached only after the deletion succeeded; without a shown catalogue an empty one is passed
    // in its place.
    catalogue_ = RereadTracks(in.dbPath, in.catalogue ? *in.catalogue : tldb::Catalogue());
    rowsAfter_ = RowsThatStay(in.listedTrackIds, in.deletionList, *catalogue_);
}

std::vector<int> RowsThatStay(const QStringList& listedTrackIds, const QStringList& removed,
                              const tldb::Catalogue& catalogue) {
    QHash<QString, int> positions;
    positions.reserve(qsizetype(catalogue.SongList.size()));
    // Backwards, so that of two songs with one id the first is found.
    for (std::size_t i = catalogue.SongList.size(); i-- > 0;)
        positions.insert(catalogue.SongList[i].TrackIdText(), int(i));
    const QSet<QString> gone(removed.begin(), removed.end());
    std::vector<int> rows;
    rows.reserve(std::size_t(listedTrackIds.size()));
    for (const QString& id : listedTrackIds) {
        // Example: listed ids 7, 9, 7 with 9 removed give the position of 7 twice, since a
        // repeated listed id maps to the same first position.
        if (gone.contains(id)) continue;
        const auto found = positions.constFind(id);
        if (found != positions.constEnd()) rows.push_back(*found);
    }
    return rows;
}

}  // namespace tlcore

#include "core/CatalogueReads.h"

#include "core/JobFailure.h"
#include "db/CatalogueReaders.h"

namespace tlcore {

std::shared_ptr<const tldb::Catalogue> RereadTracks(const QString& dbPath,
                                                    const tldb::Catalogue& before) {
    auto after = std::make_shared<tldb::Catalogue>();
    after->PlaylistNames = before.PlaylistNames;
    after->OrdinaryPlaylists = before.OrdinaryPlaylists;
    ThrowIfFailed(
        tldb::ReadCatalogue(dbPath, after->SongList, after->SongIds, after->FileTypeNames));
    return after;
}

std::shared_ptr<const tldb::Catalogue> RereadTitles(const QString& dbPath,
                                                    const tldb::Catalogue& before) {
    auto after = std::make_shared<tldb::Catalogue>(before);
    after->PlaylistNames.clear();
    after->OrdinaryPlaylists.clear();
    ThrowIfFailed(tldb::ReadPlaylistNames(dbPath, after->PlaylistNames, after->OrdinaryPlaylists));
    return after;
}

}  // namespace tlcore

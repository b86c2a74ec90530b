#include "core/CatalogueReads.h"

#include "core/JobFailure.h"
#include "core/UserMessages.h"

namespace tlcore {

namespace {

template <typename Value>
Value TakeOrThrow(tldb::DbResult<Value>&& result) {
    ThrowIfFailed(result.status());
    return std::move(result).value();
}

}  // namespace

tldb::PlaylistTitles ReadTitlesOrRefuse(const QString& dbPath) {
    tldb::DbResult<tldb::PlaylistTitles> titles = tldb::ReadPlaylistTitles(dbPath);
    if (!titles) {
        const tldb::DbStatus& status = titles.status();
        throw JobFailure{status.kind, status.message, status.offset, kUnsupportedIpodMessage};
    }
    return std::move(titles).value();
}

bool IsRefusedDatabase(const JobFailure& failure) {
    return failure.userMessageKey == kUnsupportedIpodMessage;
}

void ReadTracksInto(const QString& dbPath, tldb::Catalogue& catalogue) {
    tldb::TrackList tracks = TakeOrThrow(tldb::ReadTrackList(dbPath));
    catalogue.SongList = std::move(tracks.songs);
    catalogue.SongIds = std::move(tracks.songIds);
    catalogue.FileTypeNames = std::move(tracks.fileTypeNames);
}

std::shared_ptr<const tldb::Catalogue> RereadTracks(const QString& dbPath,
                                                    const tldb::Catalogue& before) {
    auto after = std::make_shared<tldb::Catalogue>();
    after->PlaylistNames = before.PlaylistNames;
    after->OrdinaryPlaylists = before.OrdinaryPlaylists;
    ReadTracksInto(dbPath, *after);
    return after;
}

std::shared_ptr<const tldb::Catalogue> RereadTitles(const QString& dbPath,
                                                    const tldb::Catalogue& before) {
    tldb::PlaylistTitles titles = TakeOrThrow(tldb::ReadPlaylistTitles(dbPath));
    auto after = std::make_shared<tldb::Catalogue>(before);
    after->PlaylistNames = std::move(titles.all);
    after->OrdinaryPlaylists = std::move(titles.ordinary);
    return after;
}

}  // namespace tlcore

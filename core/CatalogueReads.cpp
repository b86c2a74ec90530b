/*
 * Reads a database file's playlist titles, tracks and playlist items into catalogue parts for the
 * jobs, throwing on every engine failure. DatabaseFile reads the bytes once and serves both the
 * title read and the track read. SetTitles and CopyTitles fill or keep the playlist lists.
 * RereadTracks and RereadTitles build a fresh catalogue that keeps one half of `before` and reads
 * the other half again.
 */
#include "core/CatalogueReads.h"

#include "core/DeviceName.h"
#include "core/JobFailure.h"
#include "core/UserMessages.h"

namespace tlcore {

namespace {

// Throws a failed status through ThrowIfFailed; otherwise moves the value out.
template <typename Value>
Value TakeOrThrow(tldb::DbResult<Value>&& result) {
    ThrowIfFailed(result.status());
    return std::move(result).value();
}

}  // namespace

tldb::ByteView DatabaseFile::bytes() {
    // The file is read only on the first call; later calls return a view of the same bytes.
    if (!bytes_) bytes_ = tldb::DbFileBytes::Read(path_);
    return bytes_->View();
}

tldb::PlaylistTitles ReadTitlesOrRefuse(DatabaseFile& file) {
    tldb::DbResult<tldb::PlaylistTitles> titles = tldb::CatchDbResult(
        [&] { return tldb::ReadPlaylistTitlesFrom(file.bytes(), DeviceName(file.path())); });
    // Every failed status here is thrown as the refusal whatever its kind, so IsRefusedDatabase is
    // true for it.
    if (!titles) {
        const tldb::DbStatus& status = titles.status();
        throw JobFailure{status.kind, status.message, status.offset, kUnsupportedIpodMessage};
    }
    return std::move(titles).value();
}

bool IsRefusedDatabase(const JobFailure& failure) {
    return failure.userMessageKey == kUnsupportedIpodMessage;
}

void ReadTracksInto(DatabaseFile& file, tldb::Catalogue& catalogue) {
    tldb::TrackList tracks =
        TakeOrThrow(tldb::CatchDbResult([&] { return tldb::ReadTrackListFrom(file.bytes()); }));
    // The catalogue is changed only after the read succeeded, so a failure leaves it as it was.
    catalogue.SongList = std::move(tracks.songs);
    catalogue.SongIds = std::move(tracks.songIds);
    catalogue.FileTypeNames = std::move(tracks.fileTypeNames);
}

void SetTitles(tldb::Catalogue& catalogue, tldb::PlaylistTitles titles) {
    catalogue.PlaylistNames = std::move(titles.all);
    catalogue.OrdinaryPlaylists = std::move(titles.ordinary);
    catalogue.MasterPlaylist = std::move(titles.master);
}

void CopyTitles(const tldb::Catalogue& from, tldb::Catalogue& to) {
    to.PlaylistNames = from.PlaylistNames;
    to.OrdinaryPlaylists = from.OrdinaryPlaylists;
    to.MasterPlaylist = from.MasterPlaylist;
}

tldb::PlaylistItems ReadItems(const QString& dbPath, const QString& title,
                              const tldb::Catalogue& catalogue) {
    // Naming the master as listed finds it only when it has no title of its own.
    return TakeOrThrow(tldb::ReadPlaylistItems(dbPath, title, catalogue.MasterPlaylist));
}

std::shared_ptr<const tldb::Catalogue> RereadTracks(const QString& dbPath,
                                                    const tldb::Catalogue& before) {
    // A new catalogue is built, so `before` is left untouched for the caller.
    auto after = std::make_shared<tldb::Catalogue>();
    CopyTitles(before, *after);
    DatabaseFile file(dbPath);
    ReadTracksInto(file, *after);
    return after;
}

std::shared_ptr<const tldb::Catalogue> RereadTitles(const QString& dbPath,
                                                    const tldb::Catalogue& before) {
    tldb::PlaylistTitles titles = TakeOrThrow(tldb::ReadPlaylistTitles(dbPath, DeviceName(dbPath)));
    // Copies all of `before`, tracks included, then replaces only the playlist lists. The titles
    // are read from the path itself, not through a DatabaseFile.
    auto after = std::make_shared<tldb::Catalogue>(before);
    SetTitles(*after, std::move(titles));
    return after;
}

}  // namespace tlcore

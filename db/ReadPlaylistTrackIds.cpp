#include "db/CatalogueReaders.h"
#include "db/ChunkTree.h"
#include "db/DbFileAccess.h"
#include "db/DbLayout.h"

namespace tldb {
namespace {

// The first playlist whose first title chunk equals `title` exactly.
std::optional<PlaylistRef> FindPlaylistByTitle(ByteView bytes, const SectionRef& section,
                                               const QString& title) {
    PlaylistWalk playlists = WalkPlaylists(bytes, section);
    PlaylistRef playlist;
    while (playlists.Next(playlist)) {
        const std::optional<QString> found = ReadPlaylistTitle(bytes, playlist);
        if (found && *found == title) return playlist;
    }
    return std::nullopt;
}

}  // namespace

void ReadPlaylistTrackIdsFrom(ByteView bytes, const QString& title, QStringList& trackIds,
                              bool& ordinaryPlaylistShown) {
    trackIds.clear();
    // The items are read from the first playlist section behind the track
    // section: real files put other sections (album lists, podcasts) anywhere.
    const std::optional<SectionRef> section = FindPlaylistSectionAfterTracks(bytes);
    if (!section) return;
    const std::optional<PlaylistRef> playlist = FindPlaylistByTitle(bytes, *section, title);
    if (!playlist) return;
    ordinaryPlaylistShown = playlist->IsOrdinary();

    ItemWalk items = WalkItems(bytes, *playlist);
    trackIds.reserve(playlist->itemCount);
    ItemChunkRef item;
    while (items.Next(item)) {
        if (item.IsGroupHeader()) continue;  // names a podcast group, not a track
        trackIds.append(QString::number(item.trackId));
    }
}

DbStatus ReadPlaylistTrackIds(const QString& dbFile, const QString& title, QStringList& trackIds,
                              bool& ordinaryPlaylistShown) {
    return CatchDbError([&] {
        trackIds.clear();
        const DbFileBytes bytes = DbFileBytes::Read(dbFile);
        ReadPlaylistTrackIdsFrom(bytes.View(), title, trackIds, ordinaryPlaylistShown);
    });
}

DbStatus ReadPlaylistTrackIds(const QString& dbFile, const QString& title, QStringList& trackIds,
                              Catalogue& catalogue) {
    return ReadPlaylistTrackIds(dbFile, title, trackIds, catalogue.OrdinaryPlaylistShown);
}

}  // namespace tldb

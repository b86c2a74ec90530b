#include "db/CatalogueReaders.h"
#include "db/ChunkTree.h"
#include "db/DbFileAccess.h"
#include "db/DbLayout.h"

namespace tldb {
namespace {

// The first playlist listed under exactly `title`.
std::optional<PlaylistRef> FindPlaylistByTitle(ByteView bytes, const SectionRef& section,
                                               const QString& title,
                                               const QString& untitledMaster) {
    PlaylistWalk playlists = WalkPlaylists(bytes, section);
    PlaylistRef playlist;
    while (playlists.Next(playlist)) {
        const std::optional<QString> found = ListedPlaylistTitle(bytes, playlist, untitledMaster);
        if (found && *found == title) return playlist;
    }
    return std::nullopt;
}

}  // namespace

PlaylistItems ReadPlaylistItemsFrom(ByteView bytes, const QString& title,
                                    const QString& untitledMaster) {
    PlaylistItems result;
    // The items are read from the first playlist section behind the track
    // section: real files put other sections (album lists, podcasts) anywhere.
    const std::optional<SectionRef> section = FindPlaylistSectionAfterTracks(bytes);
    if (!section) return result;
    const std::optional<PlaylistRef> playlist =
        FindPlaylistByTitle(bytes, *section, title, untitledMaster);
    if (!playlist) return result;
    result.found = true;
    result.ordinary = playlist->IsOrdinary();

    ItemWalk items = WalkItems(bytes, *playlist);
    result.trackIds.reserve(playlist->itemCount);
    ItemChunkRef item;
    while (items.Next(item)) {
        if (item.IsGroupHeader()) continue;  // names a podcast group, not a track
        result.trackIds.append(QString::number(item.trackId));
    }
    return result;
}

DbResult<PlaylistItems> ReadPlaylistItems(const QString& dbFile, const QString& title,
                                          const QString& untitledMaster) {
    return CatchDbResult([&] {
        return ReadPlaylistItemsFrom(DbFileBytes::Read(dbFile).View(), title, untitledMaster);
    });
}

}  // namespace tldb

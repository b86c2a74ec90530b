/*
 * Empties the catalogue's track list, ids, type names and playlist titles, and resets
 * OrdinaryPlaylistShown.
 */
#include "db/Catalogue.h"

namespace tldb {

void Catalogue::Clear() {
    SongList.clear();
    SongIds.clear();
    FileTypeNames.clear();
    PlaylistNames.clear();
    OrdinaryPlaylists.clear();
    OrdinaryPlaylistShown = false;
}

}  // namespace tldb

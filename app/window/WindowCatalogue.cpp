/*
 * Resets the catalogue; a fill worker still holding the old song-record pointer keeps reading
 * unchanged records.
 */
#include "app/window/WindowCatalogue.h"

void WindowCatalogue::Clear() {
    SongIds.clear();
    OrdinaryPlaylists.clear();
    PlaylistNames.clear();
    SongList = std::make_shared<const SongRecords>();
    PlaylistTrackIds.clear();
    FileTypeNames.clear();
    OrdinaryPlaylistShown = false;
}

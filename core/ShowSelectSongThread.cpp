/*
 * Selects one tree node's songs from a catalogue. For a playlist, run first reads the playlist's
 * track ids from the file and sorts them. SelectSongs then walks SongList once, matching each song
 * by its slot text or by an id lookup, reporting progress per song and checking for a cancel.
 */
#include "core/ShowSelectSongThread.h"

#include "core/CatalogueReads.h"

#include <algorithm>

namespace tlcore {

ShowSelectSongThread::ShowSelectSongThread(Input input, QObject* parent)
    : Job(parent), input_(std::move(input)) {
    // A null catalogue becomes an empty one, so SelectSongs can dereference it and simply lists no
    // rows.
    if (!input_.catalogue) input_.catalogue = std::make_shared<const tldb::Catalogue>();
}

std::vector<int> ShowSelectSongThread::SelectSongs(
    const Input& input, const QStringList& trackIds,
    const std::function<void(long long, long long)>& progress,
    const std::function<bool()>& cancelled) {
    std::vector<int> rows;
    const std::vector<tldb::TSongInfo>& songs = input.catalogue->SongList;
    // Without a slot for the mode, membership is decided by the sorted track ids.
    const std::optional<tldb::SongSlot> slot = ModeSlot(input.mode);
    const long long count = static_cast<long long>(songs.size());
    for (long long i = 0; i < count; ++i) {
        // Cancellation is polled every 1024 songs (when the low ten bits of i are zero), starting
        // at song 0; a cancel keeps the rows found so far.
        if ((i & 0x3ff) == 0 && cancelled()) break;
        const tldb::TSongInfo& song = songs[static_cast<std::size_t>(i)];
        const bool listed =
            slot ? SlotMatchesNode(input.mode, song.Text(*slot), input.NodeText)
                 : std::binary_search(trackIds.begin(), trackIds.end(), song.TrackIdText());
        if (listed) rows.push_back(static_cast<int>(i));
        progress(i + 1, count);
    }
    return rows;
}

void ShowSelectSongThread::run(JobControl& control) {
    result_.ordinaryPlaylistShown = input_.ordinaryPlaylistShown;
    if (input_.mode == BrowseMode::Playlists) {
        tldb::PlaylistItems items = ReadItems(input_.dbPath, input_.NodeText, *input_.catalogue);
        result_.playlistTrackIds = std::move(items.trackIds);
        // No playlist of that title keeps the flag as it was.
        if (items.found) result_.ordinaryPlaylistShown = items.ordinary;
        // Sorted once, so each song costs one binary search.
        std::sort(result_.playlistTrackIds.begin(), result_.playlistTrackIds.end());
    }
    result_.rows = SelectSongs(
        input_, result_.playlistTrackIds,
        [&control](long long done, long long count) { control.progress(done, count); },
        [&control] { return control.cancelled(); });
}

}  // namespace tlcore

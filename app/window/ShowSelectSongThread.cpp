/*
 * Picks the positions of the song records that belong to one tree node, either called directly
 * through SelectSongs or on the worker thread through run(), which keeps the outcome in result_.
 * In the playlists' mode the playlist's track ids are first read from the database file and
 * sorted.
 */
#include "app/window/ShowSelectSongThread.h"

#include "app/window/PercentProgress.h"
#include "db/CatalogueReaders.h"

#include <algorithm>

ShowSelectSongThread::ShowSelectSongThread(Input input, quint64 generation, QObject* parent)
    : QThread(parent), input_(std::move(input)), generation_(generation) {}

ShowSelectSongThread::Result ShowSelectSongThread::SelectSongs(
    const Input& input, const std::function<void(long long, long long)>& progress,
    const std::function<bool()>& cancelled) {
    Result result;
    result.ordinaryPlaylistShown = input.ordinaryPlaylistShown;
    if (input.mode == BrowseMode::Playlists) {
        result.status = tldb::ReadPlaylistTrackIds(
            input.dbPath, input.NodeText, result.playlistTrackIds, result.ordinaryPlaylistShown);
        // Sorted once, so each song costs one binary search.
        std::sort(result.playlistTrackIds.begin(), result.playlistTrackIds.end());
    }
    // Without song records only the playlist read is reported, with no rows.
    if (!input.songs) return result;
    const std::optional<tldb::SongSlot> slot = ModeSlot(input.mode);
    const QStringList& ids = result.playlistTrackIds;
    const long long count = static_cast<long long>(input.songs->size());
    for (long long i = 0; i < count; ++i) {
        // Cancellation is polled once per 1024 songs (i = 0, 1024, 2048 ...); a break keeps the
        // rows found so far.
        if ((i & 0x3ff) == 0 && cancelled()) break;
        const tldb::TSongInfo& song = (*input.songs)[static_cast<std::size_t>(i)];
        // When ModeSlot gives a slot, the song's text in that slot is matched against the node;
        // otherwise its track id is looked up in the sorted playlist ids.
        const bool listed = slot ? SlotMatchesNode(input.mode, song.Text(*slot), input.NodeText)
                                 : std::binary_search(ids.begin(), ids.end(), song.TrackIdText());
        if (listed) result.rows.push_back(static_cast<int>(i));
        progress(i + 1, count);
    }
    return result;
}

void ShowSelectSongThread::run() {
    PercentProgress percent([this](int value) { emit progress(value); });
    // Each step goes to PercentProgress, whose callback emits the progress signal; cancellation
    // follows the thread's interruption request.
    result_ = SelectSongs(
        input_, [&percent](long long done, long long count) { percent.step(done, count); },
        [this] { return isInterruptionRequested(); });
}

#include "edit/AddSongToPlaylist.h"

#include "edit/DatabaseRewrite.h"
#include "edit/PlaylistItems.h"
#include "edit/WriterInputs.h"
#include "edit/WriterPlaylists.h"

namespace tledit {

namespace {

// The targets in file order, up to (not including) the first that already
// holds the id.
std::vector<WriterPlaylist> ReceivingPlaylists(tldb::ByteView bytes, const QString& title,
                                               quint32 trackId) {
    std::vector<WriterPlaylist> targets;
    for (const WriterSection& section : ListWriterPlaylists(bytes)) {
        for (const WriterPlaylist& playlist : section.playlists) {
            if (playlist.playlist.masterFlag != 0 || !playlist.HasTitle(title)) continue;
            if (PlaylistHoldsTrack(ReadPlaylistItems(bytes, playlist.playlist), trackId))
                return targets;
            targets.push_back(playlist);
        }
    }
    return targets;
}

}  // namespace

int AddSongToPlaylistIn(tldb::DbEditBuffer& buffer, const QString& title, quint32 trackId) {
    if (title.isEmpty()) return 0;
    const std::vector<WriterPlaylist> targets = ReceivingPlaylists(buffer.View(), title, trackId);
    // Back to front: an insertion moves only what lies behind it.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        InsertTrackIntoPlaylist(buffer, it->section.start, it->playlist, trackId,
                                ItemRefRule::TrackIdPlusTwo, PositionHeaderRule::Zero);
    }
    return int(targets.size());
}

tldb::DbStatus AddSongToPlaylist(const QString& dbFile, const QString& title,
                                 const QString& trackIdText) {
    return AddSongsToPlaylist(dbFile, title, QStringList{trackIdText});
}

tldb::DbStatus AddSongsToPlaylist(const QString& dbFile, const QString& title,
                                  const QStringList& trackIdTexts, std::vector<int>* received) {
    std::vector<quint32> trackIds;
    return RewriteDatabase(
        dbFile,
        [&](tldb::DbEditBuffer& buffer) {
            int total = 0;
            for (quint32 trackId : trackIds) {
                const int count = AddSongToPlaylistIn(buffer, title, trackId);
                if (received) received->push_back(count);
                total += count;
            }
            return total > 0;
        },
        [&] {
            for (const QString& text : trackIdTexts)
                trackIds.push_back(ParseTrackIdText(text));
        });
}

}  // namespace tledit

/*
 * Adds existing tracks to every ordinary playlist with a given title by editing the database bytes
 * in place. ReadTargets collects each matching playlist with its items, and AddSongsToPlaylistIn
 * records which targets receive each id. For each target, Renumber then redistributes the song ids
 * so the list stays in id order, and WriteTarget patches the old items whose ids moved and appends
 * the new ones. AddSongsToPlaylist wraps this in a database rewrite, after checking that the
 * playlist exists and that every id names a track.
 */
#include "edit/AddSongToPlaylist.h"

#include "db/DbLayout.h"
#include "edit/DatabaseRewrite.h"
#include "edit/PlaylistItems.h"
#include "edit/PlaylistSections.h"
#include "edit/WriterInputs.h"
#include "edit/WriterPlaylists.h"

#include <QSet>

#include <algorithm>

namespace tledit {

namespace layout = tldb::layout;

namespace {

bool IsTarget(const WriterPlaylist& playlist, const QString& title) {
    return playlist.playlist.IsOrdinary() && playlist.HasTitle(title);
}

// One receiving playlist: its items as read, and the song items' track ids as
// the renumbering passes leave them (the new items appended).
struct Target {
    WriterPlaylist playlist;
    std::vector<PlaylistItem> items;
    QSet<quint32> held;            // every track id a song item or group member names
    std::vector<quint32> songIds;  // song items in order, then the new ones
    std::vector<bool> renumbered;  // per old song item: its id changed
    std::size_t oldSongs = 0;
    std::vector<quint32> added;  // the ids received, in order
};

Target ReadTarget(tldb::ByteView bytes, const WriterPlaylist& playlist) {
    Target target{playlist, ReadPlaylistItems(bytes, playlist.playlist), {}, {}, {}, 0, {}};
    for (const PlaylistItem& item : target.items) {
        // Group members count as held, so a track already present inside a group is not added
        // again; only song items take part in renumbering.
        if (item.role != ItemRole::GroupHeader) target.held.insert(item.chunk.trackId);
        if (item.role == ItemRole::Song) target.songIds.push_back(item.chunk.trackId);
    }
    target.oldSongs = target.songIds.size();
    target.renumbered.assign(target.oldSongs, false);
    return target;
}

// The renumbering passes of all received ids (RenumberItemsForInsertion, one
// after the other). Each pass only lowers ids, so on a playlist sorted by id,
// the usual case, the passes together leave the ids sorted: a merge then
// gives the same result without a pass per id.
void Renumber(Target& target) {
    std::vector<quint32>& ids = target.songIds;
    // Merge example: old [3,7,9] with added [5] gives [3,5,7,9]. Positions 1 and 2 changed, so
    // those old items are rewritten to name tracks 5 and 7, while the set of named tracks is the
    // old set plus the added ids.
    if (std::is_sorted(ids.begin(), ids.end())) {
        std::vector<quint32> added = target.added;
        std::sort(added.begin(), added.end());
        const std::vector<quint32> old(ids.begin(), ids.end());
        ids.resize(old.size() + added.size());
        std::merge(old.begin(), old.end(), added.begin(), added.end(), ids.begin());
        for (std::size_t i = 0; i < target.oldSongs; ++i)
            target.renumbered[i] = ids[i] != old[i];
        return;
    }
    // Unsorted case, one pass per received id: the carried id is swapped with each larger id it
    // meets, so the smaller value stays in place and the largest leaves at the end. Example: [9,3]
    // with 5 becomes [5,3] carrying 9, then [5,3,9].
    for (quint32 carried : target.added) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (carried < ids[i]) {
                std::swap(carried, ids[i]);
                if (i < target.oldSongs) target.renumbered[i] = true;
            }
        }
        ids.push_back(carried);
    }
}

// Patches the old items, then inserts the new ones in one piece.
void WriteTarget(tldb::DbEditBuffer& buffer, const Target& target) {
    const WriterPlaylist& p = target.playlist;
    std::size_t song = 0;
    for (const PlaylistItem& item : target.items) {
        if (item.role != ItemRole::Song) continue;
        // Only items whose id moved are rewritten, with their ref derived from the new id by the
        // same rule the new items use.
        if (target.renumbered[song]) {
            const quint32 id = target.songIds[song];
            buffer.SetU32(item.chunk.start + layout::kItemTrackId, id);
            buffer.SetU32(item.chunk.start + layout::kItemRef,
                          ItemRefFor(id, ItemRefRule::TrackIdPlusTwo));
        }
        ++song;
        // Every old song item with a position chunk long enough for the field gets its 1-based
        // place, whether or not its id changed.
        if (item.position && item.position->totalSize >= layout::kPosition + 4)
            buffer.SetU32(item.position->start + layout::kPosition, quint32(song));
    }
    QByteArray newItems;
    newItems.reserve(qsizetype(target.added.size()) * layout::kItemWithPosition);
    // New items take the ids Renumber left at the tail, after the old songs, and their positions
    // continue from oldSongs + 1.
    for (std::size_t i = target.oldSongs; i < target.songIds.size(); ++i) {
        const quint32 id = target.songIds[i];
        newItems += BuildPlaylistItem(buffer.View(), target.items, id,
                                      ItemRefFor(id, ItemRefRule::TrackIdPlusTwo), quint32(i + 1),
                                      PositionHeaderRule::Zero);
    }
    buffer.InsertWithin(p.playlist.End(), newItems, {0, p.section.start, p.playlist.start});
    buffer.AddToCount(p.playlist.start + layout::kPlaylistItemCount, qint64(target.added.size()));
}

std::vector<Target> ReadTargets(tldb::ByteView bytes, const QString& title) {
    std::vector<Target> targets;
    for (const WriterSection& section : ListWriterPlaylists(bytes)) {
        for (const WriterPlaylist& playlist : section.playlists) {
            if (IsTarget(playlist, title)) targets.push_back(ReadTarget(bytes, playlist));
        }
    }
    return targets;
}

QSet<quint32> TrackIds(tldb::ByteView bytes) {
    QSet<quint32> ids;
    const WriterSections sections = FindWriterSections(bytes);
    // Without a track section the set is empty, so every requested id counts as unknown.
    if (!sections.trackSection) return ids;
    for (const tldb::TrackRef& track : tldb::ListTracks(bytes, *sections.trackSection))
        ids.insert(track.trackId);
    return ids;
}

}  // namespace

std::vector<int> AddSongsToPlaylistIn(tldb::DbEditBuffer& buffer, const QString& title,
                                      const std::vector<quint32>& trackIds) {
    // received[i] counts the playlists that took trackIds[i]; it stays zero when the title is
    // empty or no playlist matches.
    std::vector<int> received(trackIds.size(), 0);
    if (title.isEmpty() || trackIds.empty()) return received;
    std::vector<Target> targets = ReadTargets(buffer.View(), title);
    for (std::size_t i = 0; i < trackIds.size(); ++i) {
        for (Target& target : targets) {
            if (target.held.contains(trackIds[i])) break;
            target.held.insert(trackIds[i]);
            target.added.push_back(trackIds[i]);
            ++received[i];
        }
    }
    // Back to front: an insertion moves only what lies behind it.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        // A target that received nothing is left byte for byte as read.
        if (it->added.empty()) continue;
        Renumber(*it);
        WriteTarget(buffer, *it);
    }
    return received;
}

int AddSongToPlaylistIn(tldb::DbEditBuffer& buffer, const QString& title, quint32 trackId) {
    // Zero when the title is empty or no matching playlist took the id.
    return AddSongsToPlaylistIn(buffer, title, {trackId}).front();
}

tldb::DbStatus AddSongToPlaylist(const QString& dbFile, const QString& title,
                                 const QString& trackIdText) {
    return AddSongsToPlaylist(dbFile, title, QStringList{trackIdText});
}

tldb::DbStatus AddSongsToPlaylist(const QString& dbFile, const QString& title,
                                  const QStringList& trackIdTexts, PlaylistAddition* addition) {
    PlaylistAddition local;
    PlaylistAddition& outcome = addition ? *addition : local;
    // Cleared first, so a reused addition carries no results of an earlier call.
    outcome = {};
    std::vector<quint32> trackIds;
    return RewriteDatabase(
        dbFile,
        [&](tldb::DbEditBuffer& buffer) {
            const tldb::ByteView bytes = buffer.View();
            for (const WriterSection& section : ListWriterPlaylists(bytes)) {
                for (const WriterPlaylist& playlist : section.playlists)
                    outcome.playlistFound = outcome.playlistFound || IsTarget(playlist, title);
            }
            const QSet<quint32> tracks = TrackIds(bytes);
            for (quint32 id : trackIds) {
                if (!tracks.contains(id)) outcome.unknownIds.push_back(id);
            }
            // A missing playlist or an unknown id stops the edit before any byte changes, and
            // outcome keeps the reason.
            if (!outcome.playlistFound || !outcome.unknownIds.empty()) return false;
            outcome.received = AddSongsToPlaylistIn(buffer, title, trackIds);
            // True only when some playlist received at least one id, so a request for ids every
            // target already holds yields false.
            return std::any_of(outcome.received.begin(), outcome.received.end(),
                               [](int count) { return count > 0; });
        },
        [&] {
            for (const QString& text : trackIdTexts)
                trackIds.push_back(ParseTrackIdText(text));
        });
}

}  // namespace tledit

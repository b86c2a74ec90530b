#include "edit/AddTracks.h"

#include "db/ChunkTree.h"
#include "db/DbLayout.h"
#include "db/MacTime.h"
#include "edit/DatabaseRewrite.h"
#include "edit/LibraryIndex.h"
#include "edit/NextTrackId.h"
#include "edit/PlaylistItems.h"
#include "edit/PlaylistSections.h"
#include "edit/SpliceEdits.h"
#include "edit/WriterPlaylists.h"

namespace tledit {

namespace layout = tldb::layout;

namespace {

// Where a track with `trackId` goes: before the first of the listed chunks
// that is no track chunk or has a greater id, else behind the last. A new id
// is normally greater than every id in use (ChooseNewTrackIds), so the chunks
// of one batch all land at this point, one behind the other in batch order,
// just as when they are added one by one.
qint64 InsertionPoint(tldb::ByteView bytes, const tldb::SectionRef& trackSection, quint32 trackId) {
    const tldb::ListRef list = tldb::ReadSectionList(bytes, trackSection);
    qint64 pos = list.FirstMember();
    for (quint32 i = 0; i < list.count; ++i) {
        if (!bytes.HasTag(pos, "mhit")) break;
        const tldb::TrackRef track = tldb::ReadTrackAt(bytes, pos, trackSection.End());
        if (track.trackId > trackId) break;
        pos = track.End();
    }
    return pos;
}

void PlanTracks(tldb::DbEditBuffer& buffer, const tldb::SectionRef& trackSection,
                const std::vector<NewTrackFacts>& batch, const std::vector<quint32>& ids,
                const MacClock& clock, SpliceEdits& edits) {
    QByteArray chunks;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const quint32 modified = clock();
        const quint32 added = clock();  // "now" taken a second time
        chunks += BuildNewTrackChunk(batch[i], ids[i], modified, added);
    }
    const qint64 point = InsertionPoint(buffer.View(), trackSection, ids.front());
    edits.Insert(point, chunks, {0, trackSection.start});
    const tldb::ListRef list = tldb::ReadSectionList(buffer.View(), trackSection);
    buffer.AddToCount(list.start + layout::kListCount, qint64(batch.size()));
}

bool Receives(const WriterPlaylist& playlist, const QString& targetPlaylist) {
    if (playlist.playlist.masterFlag == 1) return true;
    return !targetPlaylist.isEmpty() && playlist.playlist.IsOrdinary() &&
           playlist.HasTitle(targetPlaylist);
}

// The items of the batch for one receiving playlist. The renumbering pass
// carries each new id through the song items; since no item refers to an id
// as large as a new one, it only sets the positions 1, 2, ... and each new
// item keeps its own id (ItemRef = TrackId) and comes last.
void PlanPlaylist(tldb::DbEditBuffer& buffer, const WriterPlaylist& target,
                  const std::vector<quint32>& ids, SpliceEdits& edits) {
    const std::vector<PlaylistItem> items = ReadPlaylistItems(buffer.View(), target.playlist);
    std::vector<quint32> toAppend;
    for (quint32 id : ids) {
        if (!PlaylistHoldsTrack(items, id))
            toAppend.push_back(id);  // else it lists the track already
    }
    if (toAppend.empty()) return;
    const RenumberResult placed =
        RenumberItemsForInsertion(buffer, items, toAppend.front(), ItemRefRule::SameAsTrackId);
    QByteArray newItems;
    quint32 appended = 0;
    for (quint32 id : toAppend) {
        newItems += BuildPlaylistItem(
            buffer.View(), items, id, ItemRefFor(id, ItemRefRule::SameAsTrackId),
            placed.songItems + appended + 1, PositionHeaderRule::CopyFromLastPosition);
        ++appended;
    }
    edits.Insert(target.playlist.End(), newItems, {0, target.section.start, target.playlist.start});
    buffer.AddToCount(target.playlist.start + layout::kPlaylistItemCount, appended);
}

// Ids taken from gaps between ids in use (the largest is taken): each track
// is inserted by its id and placed into its playlists by the renumbering pass
// on its own, one after the other, as adding the files one by one does.
void AddOneByOne(tldb::DbEditBuffer& buffer, const std::vector<NewTrackFacts>& batch,
                 const std::vector<quint32>& ids, const QString& targetPlaylist,
                 const MacClock& clock) {
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const quint32 modified = clock();
        const quint32 added = clock();
        const tldb::SectionRef trackSection = *FindWriterSections(buffer.View()).trackSection;
        const tldb::ListRef list = tldb::ReadSectionList(buffer.View(), trackSection);
        buffer.InsertWithin(InsertionPoint(buffer.View(), trackSection, ids[i]),
                            BuildNewTrackChunk(batch[i], ids[i], modified, added),
                            {0, trackSection.start});
        buffer.AddToCount(list.start + layout::kListCount, 1);
        // Each insertion moves the playlists behind it: found again each time.
        const std::vector<WriterSection> sections = ListWriterPlaylists(buffer.View());
        for (std::size_t s = 0; s < sections.size(); ++s) {
            for (std::size_t p = 0; p < sections[s].playlists.size(); ++p) {
                const WriterPlaylist playlist = ListWriterPlaylists(buffer.View())[s].playlists[p];
                if (!Receives(playlist, targetPlaylist)) continue;
                InsertTrackIntoPlaylist(buffer, playlist.section.start, playlist.playlist, ids[i],
                                        ItemRefRule::SameAsTrackId,
                                        PositionHeaderRule::CopyFromLastPosition);
            }
        }
    }
}

}  // namespace

std::vector<quint32> AddTracksIn(tldb::DbEditBuffer& buffer,
                                 const std::vector<NewTrackFacts>& batch,
                                 const QString& targetPlaylist, const MacClock& clock,
                                 const QLocale& collationLocale) {
    if (batch.empty()) return {};
    const WriterSections sections = FindWriterSections(buffer.View());
    if (!sections.trackSection) return {};  // a file without a track section is left alone
    const NewTrackIds chosen = ChooseNewTrackIds(buffer.View(), batch.size());
    const std::vector<quint32>& ids = chosen.ids;
    if (!chosen.aboveEveryId) {
        AddOneByOne(buffer, batch, ids, targetPlaylist, clock);
        RebuildLibraryIndexes(buffer, collationLocale);
        return ids;
    }

    // Planned on the file as loaded (patches and counts move nothing), then
    // every insertion made in one pass.
    SpliceEdits edits;
    PlanTracks(buffer, *sections.trackSection, batch, ids, clock, edits);
    for (const WriterSection& section : ListWriterPlaylists(buffer.View())) {
        for (const WriterPlaylist& playlist : section.playlists) {
            if (Receives(playlist, targetPlaylist)) PlanPlaylist(buffer, playlist, ids, edits);
        }
    }
    edits.ApplyTo(buffer);
    RebuildLibraryIndexes(buffer, collationLocale);
    return ids;
}

tldb::DbStatus AddTracksToDatabase(const QString& dbFile, const std::vector<NewTrackFacts>& batch,
                                   const QString& targetPlaylist, std::vector<quint32>* newTrackIds,
                                   const MacClock& clock) {
    const MacClock now = clock ? clock : MacClock([] { return tldb::MacTimeNow(); });
    return RewriteDatabase(dbFile, [&](tldb::DbEditBuffer& buffer) {
        const std::vector<quint32> ids = AddTracksIn(buffer, batch, targetPlaylist, now);
        if (newTrackIds) *newTrackIds = ids;
        return !ids.empty();
    });
}

}  // namespace tledit

/*
 * Queues tracks whose music files are already copied to the device, estimates how much the
 * database grows when they go in, and then either enters them all in one committed edit through
 * AddTracksIn or removes their copies. Add only queues. Commit and Discard each empty the queue
 * and write every queued file's outcome into the caller's `files` vector at the index given to
 * Add, so each of those indexes must be valid in that vector.
 */
#include "edit/PendingTracks.h"

#include "edit/FreeSpaceCheck.h"
#include "edit/WritableDatabase.h"

#include <QFile>

namespace tledit {

void PendingTracks::Add(std::size_t fileIndex, NewTrackFacts facts, QString devicePath) {
    tracks_.push_back({fileIndex, std::move(facts), std::move(devicePath)});
}

qint64 PendingTracks::EstimatedGrowth() const {
    qint64 growth = 0;
    for (const Track& track : tracks_) {
        const NewTrackFacts& f = track.facts;
        const qint64 textUnits = f.title.size() + f.artist.size() + f.album.size() +
                                 f.genre.size() + f.comment.size() + f.composer.size() +
                                 f.fileTypeText.size() + f.location.size();
        // Two bytes per UTF-16 unit of every text plus a fixed amount per file; e.g. 40 text units
        // add 80 + kDatabaseGrowthPerFile.
        growth += 2 * textUnits + kDatabaseGrowthPerFile;
    }
    return growth;
}

tldb::DbStatus PendingTracks::Commit(const QString& dbFile, const QString& targetPlaylist,
                                     const MacClock& clock, std::vector<AddedFile>& files) {
    std::vector<NewTrackFacts> batch;
    for (const Track& track : tracks_)
        batch.push_back(track.facts);
    std::vector<quint32> ids;
    const tldb::DbStatus status = tldb::CatchDbError([&] {
        tldb::DbEditBuffer buffer = OpenDatabaseForWriting(dbFile);
        ids = AddTracksIn(buffer, batch, targetPlaylist, clock);
        // ids[i] is read for every queued track below, so a short id list is turned into a failure
        // before the buffer is committed.
        if (ids.size() != batch.size()) {
            throw tldb::DbError::InvalidArgument(
                QStringLiteral("the database took %1 of %2 new tracks")
                    .arg(ids.size())
                    .arg(batch.size()));
        }
        buffer.Commit();
    });
    if (!status) {
        Discard(files);
        return status;
    }
    // The ids come back in batch order, which is the order of tracks_, so ids[i] belongs to
    // tracks_[i].
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        AddedFile& file = files[tracks_[i].fileIndex];
        file.outcome = AddOutcome::Added;
        file.trackId = ids[i];
        file.location = tracks_[i].facts.location;
        file.devicePath = tracks_[i].devicePath;
    }
    tracks_.clear();
    return status;
}

void PendingTracks::Discard(std::vector<AddedFile>& files) {
    for (const Track& track : tracks_) {
        QFile::remove(track.devicePath);
        files[track.fileIndex].outcome = AddOutcome::NotCommitted;
    }
    tracks_.clear();
}

}  // namespace tledit

#pragma once
// The slice of a batch whose music files are on the device but whose tracks
// are not committed yet. Committing enters them all in the database at once;
// when that fails, or when the batch is cancelled, their copies are removed,
// so no music file stays on the device that the database does not name.
#include "db/DbEditBuffer.h"
#include "db/DbError.h"
#include "edit/AddFilesToDevice.h"
#include "edit/AddTracks.h"
#include "edit/NewTrackChunk.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace tledit {

class PendingTracks {
public:
    void Add(std::size_t fileIndex, NewTrackFacts facts, QString devicePath);
    bool IsEmpty() const { return tracks_.empty(); }
    int Count() const { return int(tracks_.size()); }
    // What committing them adds to the database at most.
    qint64 EstimatedGrowth() const;

    // Opens `dbFile` for writing (under the device's writer lock, so the
    // tracks join the newest database), adds the tracks (AddTracksIn: chunks,
    // playlist items, index) and commits it. The files get outcome Added with
    // their ids, or, when the edit or the commit fails, NotCommitted with
    // their copies removed; the status says which. The slice is empty
    // afterwards.
    tldb::DbStatus Commit(const QString& dbFile, const QString& targetPlaylist,
                          const MacClock& clock, std::vector<AddedFile>& files);

    // Removes the copies and marks the files NotCommitted.
    void Discard(std::vector<AddedFile>& files);

private:
    struct Track {
        std::size_t fileIndex = 0;
        NewTrackFacts facts;
        QString devicePath;
    };
    std::vector<Track> tracks_;
};

}  // namespace tledit

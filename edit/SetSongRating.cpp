/*
 * Sets a track's rating in place. SetSongRatingIn checks the rating, finds the first track chunk
 * with the id and overwrites one byte at the track's start plus the rating offset. SetSongRating
 * parses the id text and hands this edit and a check callback to RewriteDatabase.
 */
#include "edit/SetSongRating.h"

#include "db/DbLayout.h"
#include "edit/DatabaseRewrite.h"
#include "edit/TrackLookup.h"
#include "edit/WriterInputs.h"

namespace tledit {

bool SetSongRatingIn(tldb::DbEditBuffer& buffer, quint32 trackId, int rating) {
    RequireRating(rating);
    const std::optional<FoundTrack> found = FindTrackById(buffer.View(), trackId);
    if (!found) return false;
    // The quint8 cast loses nothing, because RequireRating has already bounded the rating to
    // 0..kMaxRating.
    buffer.SetU8(found->track.start + tldb::layout::kTrackRating, quint8(rating));
    return true;
}

tldb::DbStatus SetSongRating(const QString& dbFile, const QString& trackIdText, int rating,
                             bool* found) {
    quint32 trackId = 0;
    return RewriteDatabase(
        dbFile,
        [&](tldb::DbEditBuffer& buffer) {
            const bool changed = SetSongRatingIn(buffer, trackId, rating);
            if (found) *found = changed;
            // The same result is reported through `found`, when given, and returned to
            // RewriteDatabase.
            return changed;
        },
        [&] {
            // `trackId` starts at 0 and is set only here. The edit lambda captures it by
            // reference, so it sees the parsed id only once this check has run.
            trackId = ParseTrackIdText(trackIdText);
            RequireRating(rating);
        });
}

}  // namespace tledit

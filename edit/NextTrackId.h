#pragma once
// The ids of new tracks.
#include "db/ByteView.h"

#include <vector>

namespace tledit {

struct NewTrackIds {
    std::vector<quint32> ids;  // in batch order, ascending
    // Every id is greater than every id in use: the new chunks all go behind
    // the last track and the new items behind the last item.
    bool aboveEveryId = true;
};

// Ids for `count` new tracks, none of them one the database already uses as a
// track id or might confuse with one: the ids of the track chunks, the track
// ids items refer to (a dangling item must not adopt a new track), and the
// ids of podcast groups and episodes (a group header's and an episode's own id
// at 20, an episode's group link at 32), which share the number space with
// track ids. Normally 1 + the largest of them and on (1 for a database without
// tracks or items). When those would pass 0xFFFFFFFF (another program gave a
// track the largest id), the lowest free ids from 1 up: 0 means "no track" in
// a group header. Throws DbError::Damaged; InvalidArgument when fewer than
// `count` ids are free.
NewTrackIds ChooseNewTrackIds(tldb::ByteView bytes, std::size_t count);

// The first id ChooseNewTrackIds gives for one track.
quint32 NextTrackId(tldb::ByteView bytes);

}  // namespace tledit

#pragma once
// The id of the next new track.
#include "db/ByteView.h"

namespace tledit {

// 1 + the largest id the database already uses as a track id or might confuse
// with one: the ids of the track chunks, the track ids items refer to (a
// dangling item must not adopt the new track), and the ids of podcast groups
// and episodes (a group header's and an episode's own id at 20, an episode's
// group link at 32), which share the number space with track ids. 1 for a
// database without tracks or items. Throws DbError::Damaged; an id space used
// up to 0xFFFFFFFF is refused (InvalidArgument).
quint32 NextTrackId(tldb::ByteView bytes);

}  // namespace tledit

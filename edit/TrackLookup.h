#pragma once
// Finding a track chunk by its id in the track section.
#include "db/ByteView.h"
#include "db/ChunkTree.h"

#include <optional>

namespace tledit {

struct FoundTrack {
    tldb::SectionRef trackSection;
    tldb::TrackRef track;
};

// The first track chunk whose TrackId is `trackId`; none when the database has
// no track section or no such track. Throws DbError::Damaged.
std::optional<FoundTrack> FindTrackById(tldb::ByteView bytes, quint32 trackId);

}  // namespace tledit

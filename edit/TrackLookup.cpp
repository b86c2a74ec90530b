/*
 * Finds a track by id. FindWriterSections locates the track section, WalkTracks goes through its
 * chunks in file order, and the first match is returned together with that section.
 */
#include "edit/TrackLookup.h"

#include "edit/PlaylistSections.h"

namespace tledit {

std::optional<FoundTrack> FindTrackById(tldb::ByteView bytes, quint32 trackId) {
    const WriterSections sections = FindWriterSections(bytes);
    if (!sections.trackSection) return std::nullopt;
    tldb::TrackWalk walk = tldb::WalkTracks(bytes, *sections.trackSection);
    tldb::TrackRef track;
    while (walk.Next(track)) {
        if (track.trackId == trackId) return FoundTrack{*sections.trackSection, track};
    }
    return std::nullopt;
}

}  // namespace tledit

#include "edit/NewTrackFromMedia.h"

namespace tledit {

NewTrackFacts NewTrackFromMedia(const tlmedia::MediaFacts& facts, const QString& fileTypeText,
                                const QString& location, qint64 fileSize) {
    NewTrackFacts track;
    track.kind = facts.kind;
    track.title = facts.title;
    track.artist = facts.artist;
    track.album = facts.album;
    track.genre = facts.genre;
    track.comment = facts.comment;
    track.composer = facts.composer;
    track.fileTypeText = fileTypeText;
    track.location = location;
    track.fileSize = quint32(qBound<qint64>(0, fileSize, 0xFFFFFFFF));
    track.durationMs = facts.durationMs;
    track.trackNumber = facts.trackNumber;
    track.year = facts.year;
    track.bitRateKbps = facts.bitRateKbps;
    // AAC and MPEG-4 facts give the rate only in its fixed-point form (offset
    // 136 stays 0 for them); its upper 16 bits are the rate the chunk builder
    // turns back into the same fixed-point word.
    track.sampleRate = facts.sampleRate != 0 ? facts.sampleRate : facts.sampleRateFixed >> 16;
    track.vbr = facts.vbr;
    return track;
}

}  // namespace tledit

#pragma once
// The record the database half writes for a new track, made from the facts
// read from its music file and its place on the device.
#include "edit/NewTrackChunk.h"
#include "media/MediaFacts.h"

#include <QString>

namespace tledit {

// Texts and numbers as read (each file from a fresh record, so nothing is
// carried over from the file before); `fileTypeText` is the kind's text in the
// interface language; `fileSize` is cut to the 32 bits the track chunk holds.
NewTrackFacts NewTrackFromMedia(const tlmedia::MediaFacts& facts, const QString& fileTypeText,
                                const QString& location, qint64 fileSize);

}  // namespace tledit

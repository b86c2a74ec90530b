#pragma once
// The database half of adding music files to the device: for each file, in
// order, a new track chunk (id from NextTrackId) inserted into the track list
// by id, and an item for it appended to each receiving playlist (the master
// playlist of every playlist section, and the ordinary playlists titled
// exactly like the target), with the positions of their song items renumbered
// 1, 2, ... A whole batch is one commit; its result is the file that adding
// the files one by one would give.
#include "db/DbEditBuffer.h"
#include "db/DbError.h"
#include "edit/NewTrackChunk.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <vector>

namespace tledit {

// Gives "now" as a Mac time stamp (whole local seconds since 1904-01-01); asked
// twice per file, for the modified and the added time. Tests pass a fixed one.
using MacClock = std::function<quint32()>;

// Adds the batch to the buffer, then rebuilds the library index; the caller
// commits. Returns the new track ids, in batch order; empty (and the buffer
// untouched) for an empty batch or a database without a track section.
// `targetPlaylist` may be empty (only the master playlists receive).
// Throws DbError.
std::vector<quint32> AddTracksIn(tldb::DbEditBuffer& buffer,
                                 const std::vector<NewTrackFacts>& batch,
                                 const QString& targetPlaylist, const MacClock& clock,
                                 const QLocale& collationLocale = QLocale());

// Loads `dbFile`, adds the batch and commits once. `newTrackIds`, when given,
// receives the ids. Without `clock` the computer's clock is used.
tldb::DbStatus AddTracksToDatabase(const QString& dbFile, const std::vector<NewTrackFacts>& batch,
                                   const QString& targetPlaylist,
                                   std::vector<quint32>* newTrackIds = nullptr,
                                   const MacClock& clock = {});

}  // namespace tledit

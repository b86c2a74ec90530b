#pragma once
// Setting a song's rating: the Rating byte (offset 31) of the first track
// chunk with the id. Nothing else changes, the file keeps its length.
#include "db/DbEditBuffer.h"
#include "db/DbError.h"

#include <QString>

namespace tledit {

// Throws DbError (InvalidArgument for a rating outside 0..100); false when no
// track has the id.
bool SetSongRatingIn(tldb::DbEditBuffer& buffer, quint32 trackId, int rating);

// `trackIdText` is the decimal id ("Song ID"); not a number: InvalidArgument,
// nothing read or written.
tldb::DbStatus SetSongRating(const QString& dbFile, const QString& trackIdText, int rating,
                             bool* found = nullptr);

}  // namespace tledit

#pragma once
// Rewriting a song's information: the first track chunk with the id gets, in
// this order, the string data chunks title (1), artist (4), composer (12),
// album (3), genre (5), file type (6), comment (8) and location (2); title,
// file type and location always, the others only when not empty. Then follow
// the track's data chunks of every other type, in their old order, so that
// what other programs stored (album artist, grouping, sort forms, podcast
// links...) survives; only the sort form of a text that changes (sort title
// 27, sort artist 23, sort album 28, sort composer 30) is dropped, so the iPod
// sorts by the new text. DataCount, TotalSize, FileSize and Rating are set;
// the track section and the database header follow the change of size. Then
// the library index of the master playlists is rebuilt, since it sorts by
// these texts.
//
// The song list shows "Unknow" for a text the track does not have. Handed
// back for such a text (title to composer), it is not written: the text stays
// absent (a title, which the table always writes, is written empty).
#include "db/DbEditBuffer.h"
#include "db/DbError.h"
#include "edit/TSongInfoType.h"

#include <QString>

namespace tledit {

// The texts as they will be stored: "Unknow" standing for a text the track
// does not have becomes empty. `stored` is the track's current information as
// ReadCurrentSongInfo gives it (an absent text is empty there).
TSongInfoType WithoutPlaceholders(const TSongInfoType& info, const TSongInfoType& stored);

// Throws DbError (InvalidArgument for a text over 2047 UTF-16 units or a
// rating outside 0..100); false when no track has the id.
bool RewriteSongInfoIn(tldb::DbEditBuffer& buffer, quint32 trackId, const TSongInfoType& info,
                       int rating);

tldb::DbStatus RewriteSongInfo(const QString& dbFile, const QString& trackIdText,
                               const TSongInfoType& info, int rating, bool* found = nullptr);

}  // namespace tledit

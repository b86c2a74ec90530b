#pragma once
// Rewriting a song's information: the first track chunk with the id loses all
// its data chunks and gets, in this order, the string data chunks title (1),
// artist (4), composer (12), album (3), genre (5), file type (6), comment (8)
// and location (2); title, file type and location always, the others only
// when not empty. DataCount, TotalSize, FileSize and Rating are set; the track
// section and the database header follow the change of size. Then the library
// index of the master playlists is rebuilt, since it sorts by these texts.
#include "db/DbEditBuffer.h"
#include "db/DbError.h"
#include "edit/TSongInfoType.h"

#include <QByteArray>
#include <QString>

namespace tledit {

// The data chunks written for `info`, back to back, and how many there are.
struct SongDataChunks {
    QByteArray bytes;
    quint32 count = 0;
};
SongDataChunks BuildSongDataChunks(const TSongInfoType& info);

// Throws DbError (InvalidArgument for a text over 2047 UTF-16 units or a
// rating outside 0..100); false when no track has the id.
bool RewriteSongInfoIn(tldb::DbEditBuffer& buffer, quint32 trackId, const TSongInfoType& info,
                       int rating);

tldb::DbStatus RewriteSongInfo(const QString& dbFile, const QString& trackIdText,
                               const TSongInfoType& info, int rating, bool* found = nullptr);

}  // namespace tledit

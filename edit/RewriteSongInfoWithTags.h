#pragma once
// A song's information saved the way the song information dialog's OK saves
// it with "Save ID3 Info" ticked: first the texts go into the ID3v1 and
// ID3v2.3 tags of the song's MP3 file (replaced all or nothing), then the song
// is rewritten in the database with the file's new size. When the tags cannot
// be written the database is not touched, so tags and database never tell
// two stories about the size.
#include "db/DbError.h"
#include "edit/TSongInfoType.h"

#include <QString>

namespace tledit {

// Whether the dialog offers tag saving for the file: it exists and its name
// ends in ".mp3", in any letter case.
bool CanWriteSongTags(const QString& musicFile);

struct SongInfoSaved {
    bool found = false;    // the id names a track (nothing written otherwise)
    TSongInfoType info;    // what the database now holds (placeholders gone, genre spelt)
    qint64 fileSize = -1;  // the music file's size after its tags were written
};

// `info.Genre` is first given the classic list's spelling when it names one
// of its genres ("rock" becomes "Rock"), for the tags and the database alike.
// "Unknow" standing for a text the track does not have is left out of both.
// A tag write that fails gives an Io status naming the file; nothing is
// written to the database then.
tldb::DbStatus RewriteSongInfoWithTags(const QString& dbFile, const QString& trackIdText,
                                       const TSongInfoType& info, int rating,
                                       const QString& musicFile, SongInfoSaved* saved = nullptr);

}  // namespace tledit

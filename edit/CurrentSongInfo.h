#pragma once
// A song's current values as RewriteSongInfo takes them, read from its track
// chunk, and the rewrite of only some of them (the command-line `set-info`).
//
// The catalogue reader shows "Unknow" for a text whose data chunk is absent;
// that placeholder must never be written back as a text. Here an absent
// chunk reads as an empty text, which RewriteSongInfo writes as no chunk (or,
// for title, file type and location, as an empty one).
#include "db/ByteView.h"
#include "db/DbEditBuffer.h"
#include "db/DbError.h"
#include "edit/TSongInfoType.h"

#include <QString>

#include <optional>

namespace tledit {

struct CurrentSongInfo {
    TSongInfoType info;
    int rating = 0;
};

// The first track with the id: its texts (the last data chunk of each type,
// as the catalogue reader takes them), FileSize and Rating. Throws DbError.
std::optional<CurrentSongInfo> ReadCurrentSongInfo(tldb::ByteView bytes, quint32 trackId);

// What to change; fields left empty keep the song's current values.
struct SongInfoChanges {
    std::optional<QString> title, artist, album, genre, comment, composer;
    std::optional<qint32> fileSize;
    std::optional<int> rating;
};

// Loads, reads the current values, applies `changes` and rewrites the song
// with RewriteSongInfo's rules, in one commit. `found` says whether the id
// names a track (nothing is written otherwise).
tldb::DbStatus ChangeSongInfo(const QString& dbFile, const QString& trackIdText,
                              const SongInfoChanges& changes, bool* found = nullptr);

}  // namespace tledit

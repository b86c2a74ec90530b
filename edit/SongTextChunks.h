#pragma once
// The texts of a song as a track chunk holds them: string data chunks in the
// order title (1), artist (4), composer (12), album (3), genre (5), file type
// (6), comment (8), location (2); title, file type and location always, the
// others only when not empty. New tracks and rewritten song information both
// write them so.
#include "db/ChunkWriter.h"

#include <QString>

#include <array>

namespace tledit {

struct SongTexts {
    QString title;
    QString artist;
    QString composer;
    QString album;
    QString genre;
    QString fileType;
    QString comment;
    QString location;

    // All eight, in the order the chunk holds them.
    std::array<const QString*, 8> InFileOrder() const;
};

// Appends the texts' string data chunks; returns how many it wrote.
quint32 AppendSongTextChunks(tldb::ChunkWriter& writer, const SongTexts& texts);

}  // namespace tledit

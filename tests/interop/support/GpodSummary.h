#pragma once
// Plain descriptions of a database on the libgpod side of the interop tests,
// free of glib types so test files need no libgpod header.
#include <QString>

#include <vector>

namespace gpodtest {

// One track as libgpod writes or reads it. Texts are written only when not
// empty (libgpod leaves a track's NULL texts out of the file).
struct GpodTrack {
    quint32 id = 0;  // on reading: the id in the file; ignored on writing (libgpod numbers from 52)
    QString title, album, artist, genre, comment, composer, fileType;
    // Texts other programs store beside them (data chunks 22, 13, 27, 23, 28, 30).
    QString albumArtist, grouping, sortTitle, sortArtist, sortAlbum, sortComposer;
    QString location;  // device path with ':' separators, e.g. ":iPod_Control:Music:F00:a.mp3"
    quint32 size = 0;
    quint32 rating = 0;  // 20 per star
    qint32 lengthMs = 0;
    qint32 trackNumber = 0;
    qint32 year = 0;
    qint32 bitRate = 0;
    quint32 sampleRate = 0;
    quint32 mediaType = 1;    // 1 audio, 4 podcast, 2 video, ...
    qint64 addedTime = 0;     // Unix seconds (libgpod converts from the file's 1904 epoch)
    qint64 modifiedTime = 0;  // Unix seconds
    // Play facts (read only: what libgpod reports after merging Play Counts).
    quint32 plays = 0;
    qint64 lastPlayed = 0;  // Unix seconds
    quint32 bookmarkMs = 0;
    quint32 skips = 0;
    quint32 applicationRating = 0;
};

struct GpodPlaylist {
    QString title;
    bool master = false;
    bool podcasts = false;  // libgpod's podcast playlist (written grouped in section 3)
    bool smart = false;
    // Writing: indexes into GpodDatabase::tracks. Reading: track ids, item order.
    std::vector<quint32> members;
};

struct GpodDatabase {
    std::vector<GpodTrack> tracks;        // track list order
    std::vector<GpodPlaylist> playlists;  // file order, the master first
};

}  // namespace gpodtest

#pragma once

#include "media/MediaKind.h"

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>

namespace tlmedia {

// Everything a new track record needs from its music file. Fields a kind does
// not supply stay empty or 0; each read starts from a fresh record, so nothing
// carries over from the previous file of a batch.
struct MediaFacts {
    MediaKind kind = MediaKind::Mp3;
    // The kind's reader found what it reads: MPEG audio frames (MP3), a RIFF
    // WAVE header with a "fmt " chunk and one or two channels (WAV), a file
    // MediaInfo could open (AAC, MPEG-4). A track is made either way; an
    // invalid file gives only its title.
    bool valid = false;

    // Texts. The title is never empty unless the file name itself is; the
    // others are written only when not empty.
    QString title{};
    QString artist{};
    QString album{};
    QString genre{};
    QString comment{};
    QString composer{};

    quint32 durationMs = 0;
    quint32 trackNumber = 0;
    quint32 year = 0;
    quint32 bitRateKbps = 0;
    quint32 sampleRateFixed = 0;  // Hz × 65536 (wraps above 65535 Hz, as the 32-bit field does)
    quint32 sampleRate = 0;       // Hz for MP3 and WAV; 0 for AAC and MPEG-4
    bool vbr = false;             // MP3 only: a variable bit rate header (Xing, VBRI) was found
    // The reader ran past its time limit or crashed; valid is false then.
    bool overran = false;
};

using MediaFactsReader = std::function<MediaFacts(const QString& path, MediaKind kind)>;

// How long a file's reading may take, and by what. A music file worth adding
// is read in a fraction of a second; a damaged one can keep a reader busy for
// minutes (MediaInfo cannot be stopped), so every reading runs in a child
// process that is abandoned at the limit (platform/BoundedChild.h).
struct MediaReading {
    std::chrono::milliseconds limit{2000};
    MediaFactsReader reader{};  // none: the kind's own reader; tests put in one that never ends
};

// Reads the facts of one file of the given kind. Never fails: a file that
// cannot be read or is not valid for its kind gives a record with valid false,
// its title taken from the file name as the kind's rules say; one whose reading
// overran the limit or crashed gives valid false, overran true and the file
// name without its extension as title.
MediaFacts ReadMediaFacts(const QString& path, MediaKind kind, const MediaReading& reading = {});

}  // namespace tlmedia

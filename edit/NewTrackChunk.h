#pragma once
// The track chunk of a newly added music file: a 328-byte header and its
// string data chunks, built from the facts read from the file.
#include "media/MediaKind.h"

#include <QByteArray>
#include <QString>

namespace tledit {

// What is written about one file. Empty texts and zero numbers mean "the file
// gave none". The media readers' results are turned into this record.
struct NewTrackFacts {
    tlmedia::MediaKind kind = tlmedia::MediaKind::Mp3;
    QString title;   // always written, even when empty
    QString artist;  // the five optional texts: written when not empty
    QString album;
    QString genre;
    QString comment;
    QString composer;
    QString fileTypeText;  // "MPEG audio file", ... as translated for the user
    QString location;      // ":iPod_Control:Music:F05:ABCD.wav"
    quint32 fileSize = 0;  // bytes
    quint32 durationMs = 0;
    quint32 trackNumber = 0;
    quint32 year = 0;
    quint32 bitRateKbps = 0;
    quint32 sampleRate = 0;  // Hz
    bool vbr = false;        // MP3 with a variable bit rate header
};

// Longest text stored, in UTF-16 units (the texts went through 4096-byte
// buffers); a longer one is cut there, never inside a surrogate pair.
QString CutToWritableLength(const QString& text);

// The whole chunk: header, then title, artist, composer, album, genre, file
// type, comment and location (the optional ones only when not empty).
// `modifiedTime` and `addedTime` are Mac time stamps.
QByteArray BuildNewTrackChunk(const NewTrackFacts& facts, quint32 trackId, quint32 modifiedTime,
                              quint32 addedTime);

}  // namespace tledit

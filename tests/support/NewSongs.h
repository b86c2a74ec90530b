#pragma once
// New-track facts for the edit tests and benchmarks, as the add-songs writers
// take them, built in a line or two:
//
//   NewSong("Zulu").Artist("Zed").Location(":iPod_Control:Music:F09:ZZZZ.mp3").FileSize(4321)
//   NewSong::Wav("Raw")
//   NumberedSongs(NewSong("New song").Artist("New Artist"), 100)
//
// A new song is an MP3 ("MPEG audio file") at ":iPod_Control:Music:F00:SONG.mp3"
// with no other texts and zero numbers until told otherwise.
#include "edit/NewTrackChunk.h"

#include <QString>

#include <vector>

namespace dbtest {

class NewSong {
public:
    explicit NewSong(const QString& title);
    static NewSong Wav(const QString& title);  // "WAV audio file", ...:F00:SONG.wav

    NewSong& Kind(tlmedia::MediaKind kind, const QString& fileTypeText);
    NewSong& Artist(const QString& text);
    NewSong& Album(const QString& text);
    NewSong& Genre(const QString& text);
    NewSong& Composer(const QString& text);
    NewSong& Comment(const QString& text);
    NewSong& Location(const QString& location);
    NewSong& FileSize(quint32 bytes);
    NewSong& Duration(quint32 ms);
    NewSong& TrackNumber(quint32 number);
    NewSong& Year(quint32 year);
    NewSong& Audio(quint32 bitRateKbps, quint32 sampleRate, bool vbr = false);

    const tledit::NewTrackFacts& Facts() const { return facts_; }
    operator tledit::NewTrackFacts() const { return facts_; }  // NOLINT: reads as the facts

private:
    tledit::NewTrackFacts facts_;
};

// `count` copies of `each`, the i-th (from 0) titled "<title> i" and stored
// under its own file name: the location's name with i on three digits before
// the extension (":...:F12:N.mp3" gives ":...:F12:N000.mp3", ...).
std::vector<tledit::NewTrackFacts> NumberedSongs(const NewSong& each, int count);

}  // namespace dbtest

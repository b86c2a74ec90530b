/*
 * Builds tledit::NewTrackFacts for tests. A NewSong starts as an MP3 with its title, a file-type
 * text and a fixed location, and chained setters each overwrite one field. Wav swaps kind, type
 * text and extension together. NumberedSongs turns one template into many songs that differ only
 * in title and location.
 */
#include "tests/support/NewSongs.h"

namespace dbtest {

NewSong::NewSong(const QString& title) {
    facts_.kind = tlmedia::MediaKind::Mp3;
    facts_.title = title;
    facts_.fileTypeText = QStringLiteral("MPEG audio file");
    facts_.location = QStringLiteral(":iPod_Control:Music:F00:SONG.mp3");
}

NewSong NewSong::Wav(const QString& title) {
    NewSong song(title);
    song.Kind(tlmedia::MediaKind::Wav, QStringLiteral("WAV audio file"));
    song.facts_.location = QStringLiteral(":iPod_Control:Music:F00:SONG.wav");
    return song;
}

// Kind and its type text are set in one call so that the two stay matched.
NewSong& NewSong::Kind(tlmedia::MediaKind kind, const QString& fileTypeText) {
    facts_.kind = kind;
    facts_.fileTypeText = fileTypeText;
    return *this;
}
NewSong& NewSong::Artist(const QString& text) {
    facts_.artist = text;
    return *this;
}
NewSong& NewSong::Album(const QString& text) {
    facts_.album = text;
    return *this;
}
NewSong& NewSong::Genre(const QString& text) {
    facts_.genre = text;
    return *this;
}
NewSong& NewSong::Composer(const QString& text) {
    facts_.composer = text;
    return *this;
}
NewSong& NewSong::Comment(const QString& text) {
    facts_.comment = text;
    return *this;
}
NewSong& NewSong::Location(const QString& location) {
    facts_.location = location;
    return *this;
}
NewSong& NewSong::FileSize(quint32 bytes) {
    facts_.fileSize = bytes;
    return *this;
}
NewSong& NewSong::Duration(quint32 ms) {
    facts_.durationMs = ms;
    return *this;
}
NewSong& NewSong::TrackNumber(quint32 number) {
    facts_.trackNumber = number;
    return *this;
}
NewSong& NewSong::Year(quint32 year) {
    facts_.year = year;
    return *this;
}
// Bit rate, sample rate and the VBR flag are set together as one group.
NewSong& NewSong::Audio(quint32 bitRateKbps, quint32 sampleRate, bool vbr) {
    facts_.bitRateKbps = bitRateKbps;
    facts_.sampleRate = sampleRate;
    facts_.vbr = vbr;
    return *this;
}

// Appends the number to the title and inserts it, zero-padded, before the extension found at the
// last dot. With the default location and i = 7, the song is titled "<title> 7" and lies at
// ...:F00:SONG007.mp3. A location without a dot gets no extension, and 1000 stays four digits
// because the padding is only a minimum. A count of 0 or less gives an empty list.
std::vector<tledit::NewTrackFacts> NumberedSongs(const NewSong& each, int count) {
    const QString& location = each.Facts().location;
    const qsizetype dot = location.lastIndexOf(u'.');
    const QString stem = dot < 0 ? location : location.left(dot);
    const QString extension = dot < 0 ? QString() : location.mid(dot);
    std::vector<tledit::NewTrackFacts> songs;
    for (int i = 0; i < count; ++i) {
        // Each song starts from `each`'s facts before its title and location are replaced.
        tledit::NewTrackFacts facts = each;
        facts.title = QStringLiteral("%1 %2").arg(facts.title).arg(i);
        facts.location = stem + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')) + extension;
        songs.push_back(facts);
    }
    return songs;
}

}  // namespace dbtest

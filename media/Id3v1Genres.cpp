/*
 * Holds the 148 classic genre names in a constant array, whose positions are the genre numbers.
 * BuildNames turns the array into a QStringList once, on the first call to Id3v1GenreNames.
 * Id3v1GenreName looks a number up in that list, and other code matches names against it to find a
 * number.
 */
#include "media/Id3v1Genres.h"

#include <iterator>

namespace {

// Numbers 0-79: the original ID3v1 list; 80-147: Winamp's extensions.
constexpr const char* ClassicNames[] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop",
    "Jazz", "Metal", "New Age", "Oldies", "Other", "Pop", "R&B", "Rap",
    "Reggae", "Rock", "Techno", "Industrial", "Alternative", "Ska", "Death Metal", "Pranks",
    "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion", "Trance",
    "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise",
    "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop",
    "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic",
    "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40",
    "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave",
    "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz",
    "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock",
    // Winamp extensions
    "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival",
    "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock",
    "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour",
    "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus",
    "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad",
    "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo", "A capella",
    "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore", "Terror", "Indie",
    "BritPop", "Negerpunk", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal",
    "Black Metal", "Crossover", "Contemporary Christian", "Christian Rock", "Merengue", "Salsa",
    "Thrash Metal", "Anime", "JPop", "Synthpop",
};
// Adding or removing a name without changing Id3v1GenreCount stops compilation, which keeps number
// and position in step.
static_assert(std::size(ClassicNames) == Id3v1GenreCount);

QStringList BuildNames()
{
    QStringList names;
    names.reserve(Id3v1GenreCount);
    for (const char* name : ClassicNames)
        names.append(QString::fromLatin1(name));
    return names;
}

} // namespace

const QStringList& Id3v1GenreNames()
{
    // A function-local static is built once, on the first call, and its initialisation is
    // thread-safe in C++.
    static const QStringList names = BuildNames();
    return names;
}

QString Id3v1GenreName(int number)
{
    // For example, 255 ("no genre") and -1 (no version 1 tag) give "other", while 147 gives
    // "Synthpop", the last name.
    if (number < 0 || number >= Id3v1GenreCount)
        return QString::fromUtf16(Id3v1OtherGenre);
    return Id3v1GenreNames().at(number);
}

#pragma once

#include <QString>
#include <QStringList>

namespace tlmedia {

// The ID3 version 1 genre list: the 80 names of the original tag and the
// Winamp extensions, 148 names for the numbers 0 to 147, spelt as in that
// classic list (TagLib's own list respells some and goes further).

inline constexpr int Id3v1GenreCount = 148;

// The name for an ID3v1 genre number expected outside that range.
inline constexpr char16_t Id3v1OtherGenre[] = u"other";

// All 148 names, in number order.
const QStringList& Id3v1GenreNames();

// The name of a genre number; "other" for a number outside 0 to 147 (which
// includes 255, "no genre", and -1 for a file without a version 1 tag).
QString Id3v1GenreName(int number);

}  // namespace tlmedia

#pragma once
// How a song's texts are put into ID3 tags when the user asks for it: the
// 30-character version 1 fields, the classic genre number, and the encoding a
// version 2 text frame needs.
#include <QString>

namespace tlmedia {

// The genre number of the classic ID3v1 list whose name equals `text`
// regardless of letter case; 255 ("no genre") for an empty or unknown text.
inline constexpr int kNoId3v1Genre = 255;
int Id3v1GenreNumberOf(const QString& text);

// The genre as it is stored: the list's own spelling of a name found there
// ("rock" becomes "Rock"), any other text as it is.
QString Id3v1GenreSpelling(const QString& text);

// A version 1 field holds Latin-1 only: characters outside it are left out
// (a "?" would be a character the user never typed), then trailing blanks are
// removed and the text cut to 30 characters.
QString Id3v1FieldText(const QString& text);

// Whether ISO-8859-1 can hold every character of the text; a version 2 frame
// of another text is written in UTF-16.
bool FitsLatin1(const QString& text);

}  // namespace tlmedia

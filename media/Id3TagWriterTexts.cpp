/*
 * Prepares song texts for ID3 tags by finding a genre's number through a case-insensitive linear
 * search of the classic list, reducing version 1 fields to Latin-1 and 30 characters, and testing
 * whether a text fits Latin-1 for a version 2 frame.
 */
#include "media/Id3TagWriterTexts.h"

#include "media/Id3v1Genres.h"
#include "media/Id3v1Text.h"

#include <algorithm>

namespace tlmedia {

int Id3v1GenreNumberOf(const QString& text) {
    if (text.isEmpty()) return kNoId3v1Genre;
    const QStringList& names = Id3v1GenreNames();
    for (int number = 0; number < names.size(); ++number) {
        if (names.at(number).compare(text, Qt::CaseInsensitive) == 0) return number;
    }
    return kNoId3v1Genre;
}

QString Id3v1GenreSpelling(const QString& text) {
    const int number = Id3v1GenreNumberOf(text);
    return number == kNoId3v1Genre ? text : Id3v1GenreNames().at(number);
}

QString Id3v1FieldText(const QString& text) {
    QString latin1;
    latin1.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() <= 0xFF) latin1.append(c);
    }
    // Trailing blanks go before the cut, so they take no room, and again after it, in case the cut
    // ends on a blank.
    return WithoutTrailingBlanks(FirstCharacters(WithoutTrailingBlanks(latin1), Id3v1TextLength));
}

bool FitsLatin1(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
}

}  // namespace tlmedia

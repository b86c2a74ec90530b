/*
 * Trims blanks and cuts texts by characters rather than UTF-16 code units. A blank is any code
 * unit up to U+0020.
 */
#include "media/Id3v1Text.h"

namespace tlmedia {

namespace {

bool IsBlank(QChar c) {
    return c.unicode() <= u' ';
}

}  // namespace

QString WithoutTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && IsBlank(text.at(end - 1)))
        --end;
    return text.left(end);
}

QString WithoutOuterBlanks(const QString& text) {
    const QString trailingGone = WithoutTrailingBlanks(text);
    qsizetype start = 0;
    while (start < trailingGone.size() && IsBlank(trailingGone.at(start)))
        ++start;
    return trailingGone.mid(start);
}

QString FirstCharacters(const QString& text, int count) {
    qsizetype units = 0;
    // Counts characters, not code units: with count 1, a text starting with a surrogate pair keeps
    // both units, while a lone high surrogate counts as one character.
    for (int characters = 0; characters < count && units < text.size(); ++characters) {
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                          text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

QString Id3v1TitleText(const QString& text) {
    // Cut first, then trim, so blanks the cut leaves at the end are removed.
    return WithoutTrailingBlanks(FirstCharacters(text, Id3v1TextLength));
}

}  // namespace tlmedia

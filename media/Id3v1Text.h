#pragma once

#include <QString>

namespace tlmedia {

// Text rules of the 30-character ID3 version 1 fields. A blank is a space or a
// control character (what fixed-width tag fields are padded with).

// The longest a version 1 title, artist, album or comment can be.
inline constexpr int Id3v1TextLength = 30;

QString WithoutTrailingBlanks(const QString& text);
QString WithoutOuterBlanks(const QString& text);

// The first `count` characters of text; a character outside the Basic
// Multilingual Plane (a UTF-16 surrogate pair) is kept whole or left out whole.
QString FirstCharacters(const QString& text, int count);

// A text stored as a version 1 title: cut to 30 characters, trailing blanks
// removed.
QString Id3v1TitleText(const QString& text);

}  // namespace tlmedia

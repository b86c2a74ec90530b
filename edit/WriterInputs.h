#pragma once
// Checks of what callers hand to the writers, made before the database is
// loaded: a failed check throws DbError::InvalidArgument and nothing is written.
#include <QString>

namespace tledit {

// Longest text a writer stores (UTF-16 code units): the texts went through
// 4096-byte buffers, 2047 units and a terminator.
constexpr qsizetype kMaxWrittenTextUnits = 2047;
// Longest new playlist title, in UTF-8 bytes: it went through a 512-byte
// buffer of the 8-bit form, 255 characters of two bytes at most.
constexpr qsizetype kMaxPlaylistTitleBytes = 255;
constexpr int kMaxRating = 100;  // 20 per star

// A track id as decimal text ("42"): digits only, within 32 bits.
quint32 ParseTrackIdText(const QString& idText);
void RequireWritableText(const QString& text, const char* what);
void RequirePlaylistTitle(const QString& title);
void RequireRating(int rating);

}  // namespace tledit

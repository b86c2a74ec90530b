#pragma once

#include <QString>
#include <QtGlobal>

namespace tlmedia {

// The ID3 tag texts of an MP3 file that a new track uses, read with TagLib.
struct Id3Tags {
    bool hasV1 = false;
    // Version 1: at most 30 characters (year 4), trailing blanks removed.
    QString v1Title{};
    QString v1Artist{};
    QString v1Album{};
    QString v1Year{};  // as stored, so that only a whole number counts as a year
    QString v1Comment{};
    quint32 v1Track = 0;     // the ID3v1.1 track byte, 0 when none
    int v1GenreNumber = -1;  // the genre byte, -1 without a version 1 tag
    // Version 2: the title (TIT2) and composer (TCOM) frames.
    QString v2Title{};
    QString v2Composer{};
};

Id3Tags ReadId3Tags(const QString& path);

}  // namespace tlmedia

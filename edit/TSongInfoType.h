#pragma once
#include <QString>

namespace tledit {

// A song's new texts and file size, handed to RewriteSongInfo. An empty
// Artist, Composer, Album, Genre or Comment means none (no data chunk).
struct TSongInfoType {
    QString Artist;
    QString Composer;
    QString Album;
    QString Genre;
    QString Comment;
    QString Title;
    QString FileType;  // the file type description, as the catalogue reader gives it
    QString Location;  // ":iPod_Control:Music:F01:ABCD.mp3"
    qint32 FileSize = 0;
};

}  // namespace tledit

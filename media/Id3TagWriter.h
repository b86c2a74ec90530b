#pragma once
// Writing a song's texts into the ID3 tags of an MP3 file with TagLib: an
// ID3v1 block at the end and an ID3v2.3 tag at the start. Only the six texts
// change; year, track number and every other frame stay as they were.
//
// The tagged file is built in memory and replaces the old one all or nothing
// (a new file beside it, synced, renamed over it), so a failure or a full
// device leaves the music file exactly as it was.
#include <QString>
#include <QtGlobal>

namespace tlmedia {

struct SongTagTexts {
    QString title{};
    QString artist{};
    QString album{};
    QString genre{};  // written as given; the version 1 number comes from the classic list
    QString comment{};
    QString composer{};
};

struct TagWriteResult {
    bool ok = false;
    QString error{};      // why nothing was written, when !ok
    qint64 fileSize = 0;  // the file's size after the write, when ok
};

// Music files larger than this are not loaded to be retagged.
inline constexpr qint64 kMaxRetaggedFileBytes = qint64(1) << 30;

TagWriteResult WriteSongTags(const QString& path, const SongTagTexts& texts);

}  // namespace tlmedia

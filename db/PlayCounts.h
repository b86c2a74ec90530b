#pragma once
// The "Play Counts" file the iPod keeps beside the database: what was played,
// rated and skipped on the device since the last sync, one entry per track
// chunk in track list order. Every writer merges it into the track chunks
// before changing the track list (its entries are matched by position, so
// after an insertion or a removal they would credit the wrong songs), and
// renames it to "Play Counts.bak" once the new database is in place, so no
// reader adds the same plays twice.
#include "db/DbEditBuffer.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace tldb {

struct PlayCountEntry {
    quint32 plays = 0;       // since the last sync
    quint32 lastPlayed = 0;  // Mac time; 0 when not played
    quint32 bookmarkMs = 0;
    std::optional<quint32> rating;  // stars x 20; entries of 16 bytes and more
    quint32 skips = 0;              // entries of 28 bytes and more
};

struct PlayCountsParse {
    std::optional<std::vector<PlayCountEntry>> entries;  // none: not to be applied
    QString warning;  // why a file present was not taken; empty otherwise
};

// The Play Counts file beside `dbFile` (name matched ignoring case); empty
// when there is none.
QString FindPlayCountsFile(const QString& dbFile);

// A file too short to hold a header (the device sometimes leaves it empty) has
// no entries and no warning. A wrong tag, a header shorter than 0x60 bytes, an
// entry shorter than 12 bytes, or entries reaching past the file make the
// whole file unusable: entries none, with a warning.
PlayCountsParse ParsePlayCounts(QByteArrayView bytes);

// Reads and parses the file; an unreadable file is a warning too.
PlayCountsParse ReadPlayCountsFile(const QString& path);

// Merges entry i into the i-th track chunk, as the device's own sync does:
// plays and skips are added (and a played track loses its "unplayed" mark),
// a non-zero last-played time and bookmark are copied, and a rating that
// differs replaces the track's, whose old rating moves to the application
// rating field (offset 121). Fields beyond a track's header are left alone;
// entries beyond the last track are ignored. Returns the number of tracks
// changed.
int MergePlayCounts(DbEditBuffer& buffer, const std::vector<PlayCountEntry>& entries);

// "<folder>/Play Counts.bak" beside `playCountsFile`.
QString RetiredPlayCountsName(const QString& playCountsFile);

// Renames the file to "Play Counts.bak", replacing an older one. Throws
// DbError::Io when the rename fails.
void RetirePlayCounts(const QString& playCountsFile);

}  // namespace tldb

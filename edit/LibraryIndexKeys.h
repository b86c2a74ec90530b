#pragma once
// What the library index sorts by: for every track of the track list, its
// five key texts (the sort forms where the track has them) and its disc and
// track numbers. Each field is kept as a column of distinct texts, so that a
// text shared by thousands of tracks (an album, an artist, a genre) is
// decoded and collated once, and the sorts compare integers only.
#include "db/ByteView.h"
#include "db/ChunkTree.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <array>
#include <vector>

namespace tledit {

enum class IndexKeyField : int { Title = 0, Album, Artist, Genre, Composer };
constexpr int kIndexKeyFieldCount = 5;

// One field of every track: `textOf[i]` is the index in `distinct` of track
// i's key text. `distinct` may hold equal texts more than once (the same text
// stored in another encoding or as a sort form); they collate as equal.
struct IndexKeyColumn {
    std::vector<quint32> textOf;
    std::vector<QString> distinct;
};

struct TrackListKeys {
    std::array<IndexKeyColumn, kIndexKeyFieldCount> columns;
    std::vector<quint32> discNumbers;   // track chunk offset 92 (libgpod's cd_nr)
    std::vector<quint32> trackNumbers;  // track chunk offset 44
    std::size_t TrackCount() const { return trackNumbers.size(); }
    const IndexKeyColumn& Column(IndexKeyField field) const {
        return columns[static_cast<int>(field)];
    }
};

// The keys of every track, in track-list order. Throws DbError::Damaged.
TrackListKeys ReadTrackListKeys(tldb::ByteView bytes, const tldb::SectionRef& trackSection);

// The artist key of a track without a sort artist: "The Beatles" sorts as
// "Beatles, The" followed by five U+0001 (the form iTunes and libgpod use).
QString ArtistSortKey(const QString& artist);

// Collation for index keys: the locale's order, letter case ignored, digit
// runs as numbers. The C locale has no collation of its own; it gets the
// Unicode root order (that of English).
QCollator MakeIndexCollator(const QLocale& locale);

// The collation rank of each of `texts` under MakeIndexCollator: equal texts
// share a rank, an empty text ranks before every other.
std::vector<quint32> RankTexts(const std::vector<QString>& texts, const QLocale& collationLocale);

}  // namespace tledit

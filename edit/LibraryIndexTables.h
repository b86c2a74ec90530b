#pragma once
// The contents of one index chunk (type 52) and its letter table (type 53):
// the sort of the track list by one sort type, and the chunks' bytes.
#include "edit/LibraryIndex.h"
#include "edit/LibraryIndexKeys.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace tledit {

// One entry of a letter table: `count` consecutive index entries from `first`
// (0-based, in entries) whose primary key starts with `letter`.
struct LetterRun {
    char16_t letter = u'0';
    quint32 first = 0;
    quint32 count = 0;
};

struct IndexTable {
    quint32 sortType = 0;
    std::vector<quint32> entries;  // 0-based track-list positions, in sort order
    std::vector<LetterRun> letters;
};

// The letter a key is filed under: its first letter or digit; a letter is
// upper-cased (simple mapping) and stored as its first UTF-16 unit (a letter
// outside the BMP gives its high surrogate); a digit, an empty key or a key
// without letters and digits gives "0". No accent folding.
char16_t IndexLetter(const QString& key);

// What a sort type compares, in chain order.
enum class ChainKey { Title, Album, Artist, Genre, Composer, Disc, Track };

// Sorts the track list by any reproducible sort type. The ranks of each text
// field are computed once and shared by the sort types.
class LibraryIndexSorter {
public:
    LibraryIndexSorter(TrackListKeys keys, const QLocale& collationLocale);
    std::size_t TrackCount() const { return keys_.TrackCount(); }
    // Ranks the fields these sort types compare, one thread per field (the
    // collation of tens of thousands of texts is the bulk of the work).
    void Prepare(const std::vector<quint32>& sortTypes);
    // `sortType` must be reproducible (IsReproducibleSortType).
    IndexTable Build(quint32 sortType);

private:
    // The rank of each distinct text of the field's column.
    const std::vector<quint32>& Ranks(IndexKeyField field);
    // Every track's value of one key (a text's rank, or a number).
    std::vector<quint32> KeyValues(ChainKey key);
    // The track-list positions sorted by `chain`, ties in track-list order.
    // Chains end alike (album, disc, track, title), so each order is built
    // from that of the chain without its first key and kept for the others.
    const std::vector<quint32>& OrderBy(const std::vector<ChainKey>& chain);

    TrackListKeys keys_;
    QLocale locale_;
    std::array<std::optional<std::vector<quint32>>, kIndexKeyFieldCount> ranks_;
    std::map<std::vector<ChainKey>, std::vector<quint32>> orders_;
};

// The chunk bytes. The 24-byte header and the unnamed fields behind the sort
// type and count (zero in every file seen) are kept from `oldChunk` when it is
// long enough to hold them.
QByteArray BuildIndexChunk(const IndexTable& table, QByteArrayView oldChunk);
QByteArray BuildLetterTableChunk(const IndexTable& table, QByteArrayView oldChunk);

}  // namespace tledit

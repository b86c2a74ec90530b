/*
 * Sorts the track list by each reproducible sort type and writes each sort as an index chunk and a
 * letter table. The sorter ranks each text field's distinct texts by collation, either in parallel
 * through Prepare or lazily through Ranks. It turns each key of a chain into one number per track
 * and sorts track positions stably from the chain's last key to its first. Each finished order is
 * kept in orders_ for chains that share its tail. Build groups the sorted entries into letter runs
 * for the two chunk writers.
 */
#include "edit/LibraryIndexTables.h"

#include "db/ChunkWriter.h"
#include "db/DbError.h"
#include "db/DbLayout.h"

#include <QChar>

#include <algorithm>
#include <future>
#include <numeric>
#include <set>

namespace tledit {

namespace layout = tldb::layout;

namespace {

// Keys are listed most significant first; a sort type outside the five handled ones falls out of
// the switch and throws, so Prepare and Build reject it before any sorting. Example: Album sorts
// by album, then disc, track and title.
std::vector<ChainKey> ChainOf(quint32 sortType) {
    using K = ChainKey;
    switch (static_cast<IndexSortType>(sortType)) {
        case IndexSortType::Title:
            return {K::Title};
        case IndexSortType::Album:
            return {K::Album, K::Disc, K::Track, K::Title};
        case IndexSortType::Artist:
            return {K::Artist, K::Album, K::Disc, K::Track, K::Title};
        case IndexSortType::Genre:
            return {K::Genre, K::Artist, K::Album, K::Disc, K::Track, K::Title};
        case IndexSortType::Composer:
            return {K::Composer, K::Album, K::Disc, K::Track, K::Title};
    }
    throw tldb::DbError::InvalidArgument(
        QStringLiteral("index sort type %1 cannot be rebuilt").arg(sortType));
}

// The text field of a key; Disc and Track have none.
IndexKeyField FieldOf(ChainKey key) {
    // The integer cast relies on IndexKeyField numbering its text fields in the same order as the
    // first five ChainKey values; the callers shown never pass Disc or Track here.
    return static_cast<IndexKeyField>(static_cast<int>(key));
}

// Reorders `order` (track-list positions) by `values` (one per track),
// keeping the present order of tracks with equal values: a counting sort
// where the values are ranks (few and small), else a stable merge sort.
void StableSortBy(std::vector<quint32>& order, const std::vector<quint32>& values) {
    const quint32 largest = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    // The counting sort needs largest + 2 slots, so it is used only while the largest value stays
    // near the track count. Example: 1000 tracks ranked 0 to 999 take the counting sort; track
    // numbers up to 5000 for 1000 tracks exceed 3024 and take std::stable_sort.
    if (largest > 2 * values.size() + 1024) {
        std::stable_sort(order.begin(), order.end(),
                         [&](quint32 a, quint32 b) { return values[a] < values[b]; });
        return;
    }
    // After the partial sum, starts[v] is the number of tracks whose value is below v, which is
    // the first slot for value v. Example: values 2, 0, 2 give counts [0,1,0,2] and starts
    // [0,1,1,3].
    std::vector<quint32> starts(std::size_t(largest) + 2, 0);
    for (quint32 track : order)
        ++starts[values[track] + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<quint32> sorted(order.size());
    // Placing tracks in their present order and bumping each slot keeps equal values in that
    // order, which is what makes the sort stable.
    for (quint32 track : order)
        sorted[starts[values[track]]++] = track;
    order.swap(sorted);
}

// Opens the chunk: its first `fixedBytes` from the old chunk where it has them,
// else zero; then the fields this system names. The sort type and count sit
// at the same offsets in both kinds of chunk.
tldb::ChunkMark OpenTableChunk(tldb::ChunkWriter& writer, QByteArrayView oldChunk,
                               qint64 fixedBytes, quint32 dataType, quint32 sortType,
                               quint32 count) {
    const QByteArrayView carried =
        oldChunk.size() >= fixedBytes ? oldChunk.first(fixedBytes) : QByteArrayView();
    const tldb::ChunkMark chunk =
        writer.OpenOver(carried, "mhod", layout::kDataHeaderBytes, fixedBytes);
    writer.SetU32(chunk, layout::kDataType, dataType);
    writer.SetU32(chunk, layout::kIndexSortType, sortType);
    writer.SetU32(chunk, layout::kIndexEntryCount, count);
    return chunk;
}

}  // namespace

// A high surrogate followed by a low one is tested as one code point; a lone surrogate is neither
// letter nor number and is skipped. Example: "  3 Doors" gives '0' and "élan" gives 'É'.
char16_t IndexLetter(const QString& key) {
    for (qsizetype i = 0; i < key.size(); ++i) {
        char32_t c = key.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < key.size() && key.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(key.at(i), key.at(i + 1));
            ++i;
        }
        if (!QChar::isLetterOrNumber(c)) continue;
        if (!QChar::isLetter(c)) return u'0';
        const char32_t upper = QChar::toUpper(c);
        return QChar::requiresSurrogates(upper) ? QChar::highSurrogate(upper) : char16_t(upper);
    }
    return u'0';
}

LibraryIndexSorter::LibraryIndexSorter(TrackListKeys keys, const QLocale& collationLocale)
    : keys_(std::move(keys)), locale_(collationLocale) {}

// Fields go into a set so a field shared by several sort types is ranked once; fields already
// ranked are left out. Disc and Track are numbers and need no ranks. ChainOf throws for a bad sort
// type before any thread starts.
void LibraryIndexSorter::Prepare(const std::vector<quint32>& sortTypes) {
    std::set<IndexKeyField> fields;
    for (quint32 sortType : sortTypes) {
        for (ChainKey key : ChainOf(sortType)) {
            if (key != ChainKey::Disc && key != ChainKey::Track &&
                !ranks_[static_cast<int>(FieldOf(key))]) {
                fields.insert(FieldOf(key));
            }
        }
    }
    std::vector<std::pair<IndexKeyField, std::future<std::vector<quint32>>>> work;
    for (IndexKeyField field : fields) {
        work.emplace_back(field, std::async(std::launch::async, [this, field] {
                              return RankTexts(keys_.Column(field).distinct, locale_);
                          }));
    }
    // Results are stored only after every thread has been launched; get() waits for each thread
    // and passes on any exception RankTexts threw.
    for (auto& [field, ranks] : work)
        ranks_[static_cast<int>(field)] = ranks.get();
}

const std::vector<quint32>& LibraryIndexSorter::Ranks(IndexKeyField field) {
    std::optional<std::vector<quint32>>& slot = ranks_[static_cast<int>(field)];
    if (!slot) slot = RankTexts(keys_.Column(field).distinct, locale_);
    return *slot;
}

// Disc and Track numbers are returned as stored; a text key maps each track's text index through
// its rank. Example: textOf [1,0,1] with rankOfText [1,0] gives [0,1,0].
std::vector<quint32> LibraryIndexSorter::KeyValues(ChainKey key) {
    if (key == ChainKey::Disc) return keys_.discNumbers;
    if (key == ChainKey::Track) return keys_.trackNumbers;
    const std::vector<quint32>& rankOfText = Ranks(FieldOf(key));
    const std::vector<quint32>& textOf = keys_.Column(FieldOf(key)).textOf;
    std::vector<quint32> values(textOf.size());
    for (std::size_t i = 0; i < textOf.size(); ++i)
        values[i] = rankOfText[textOf[i]];
    return values;
}

const std::vector<quint32>& LibraryIndexSorter::OrderBy(const std::vector<ChainKey>& chain) {
    // Each chain's order is computed once and returned by reference; std::map nodes do not move
    // when later chains are added, so references handed out earlier stay valid.
    if (const auto found = orders_.find(chain); found != orders_.end()) return found->second;
    std::vector<quint32> order;
    // The empty chain ends every recursion and is the track-list order itself, which is what
    // leaves ties in track-list order.
    if (chain.empty()) {
        order.resize(keys_.TrackCount());
        std::iota(order.begin(), order.end(), 0u);
    } else {
        // Sorting by the first key, stably, an order sorted by the rest of the
        // chain sorts by the whole chain (least significant key first).
        order = OrderBy(std::vector<ChainKey>(chain.begin() + 1, chain.end()));
        StableSortBy(order, KeyValues(chain.front()));
    }
    return orders_.emplace(chain, std::move(order)).first->second;
}

IndexTable LibraryIndexSorter::Build(quint32 sortType) {
    const std::vector<ChainKey> chain = ChainOf(sortType);
    IndexTable table;
    table.sortType = sortType;
    table.entries = OrderBy(chain);

    // Letters come from the primary key, computed once per distinct text.
    const IndexKeyColumn& primary = keys_.Column(FieldOf(chain.front()));
    std::vector<char16_t> letterOfText(primary.distinct.size());
    for (std::size_t t = 0; t < primary.distinct.size(); ++t)
        letterOfText[t] = IndexLetter(primary.distinct[t]);
    // A new run starts whenever the letter differs from the previous entry's, so a letter that
    // comes back after another letter gets a second run. Example: letters A, A, B give runs
    // {A,0,2} and {B,2,1}.
    for (quint32 i = 0; i < table.entries.size(); ++i) {
        const char16_t letter = letterOfText[primary.textOf[table.entries[i]]];
        if (table.letters.empty() || table.letters.back().letter != letter)
            table.letters.push_back({letter, i, 0});
        ++table.letters.back().count;
    }
    return table;
}

QByteArray BuildIndexChunk(const IndexTable& table, QByteArrayView oldChunk) {
    tldb::ChunkWriter writer(layout::kIndexEntries +
                             layout::kIndexEntryBytes * qint64(table.entries.size()));
    const tldb::ChunkMark chunk =
        OpenTableChunk(writer, oldChunk, layout::kIndexEntries, layout::kIndexType, table.sortType,
                       quint32(table.entries.size()));
    writer.AppendU32s(table.entries);
    writer.Close(chunk);
    return writer.Take();
}

QByteArray BuildLetterTableChunk(const IndexTable& table, QByteArrayView oldChunk) {
    tldb::ChunkWriter writer(layout::kLetterRuns +
                             layout::kLetterRunBytes * qint64(table.letters.size()));
    const tldb::ChunkMark chunk =
        OpenTableChunk(writer, oldChunk, layout::kLetterRuns, layout::kLetterTableType,
                       table.sortType, quint32(table.letters.size()));
    // Each run is written as its letter, a zero 16-bit field, then its first entry and its count.
    for (const LetterRun& run : table.letters) {
        writer.AppendU16(run.letter);
        writer.AppendU16(0);
        writer.AppendU32(run.first);
        writer.AppendU32(run.count);
    }
    writer.Close(chunk);
    return writer.Take();
}

}  // namespace tledit

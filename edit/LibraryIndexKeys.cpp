#include "edit/LibraryIndexKeys.h"

#include "db/DbLayout.h"

#include <QCollatorSortKey>
#include <QtEndian>

#include <algorithm>
#include <future>
#include <numeric>
#include <optional>
#include <string_view>

namespace tledit {

namespace layout = tldb::layout;

namespace {

// A field's text, and the data type of its sort form, which replaces the
// plain text when not empty.
struct FieldTypes {
    quint32 plain;
    quint32 sortForm;  // 0: none
};

constexpr std::array<FieldTypes, kIndexKeyFieldCount> kFieldTypes{{
    {layout::kTitleType, layout::kSortTitleType},
    {layout::kAlbumType, layout::kSortAlbumType},
    {layout::kArtistType, layout::kSortArtistType},
    {layout::kGenreType, 0},
    {layout::kComposerType, layout::kSortComposerType},
}};

quint32 HeaderField(tldb::ByteView bytes, const tldb::TrackRef& track, qint64 offset) {
    if (track.headerSize < offset + 4) return 0;  // older, shorter track headers
    return bytes.U32(track.start + offset);
}

// A key text as stored: the same bytes make another key as a sort form than
// as a plain artist (the "The " rule), and as UTF-8 than as UTF-16.
struct StoredText {
    std::string_view bytes;
    quint32 kind = 0;
    bool operator==(const StoredText&) const = default;
};

std::size_t HashOf(const StoredText& text) {
    return std::hash<std::string_view>{}(text.bytes) ^
           (std::size_t(text.kind) * 0x9E3779B97F4A7C15ull);
}

// Builds one column: each stored text is decoded (and, for a plain artist,
// turned into its sort key) the first time it is met only. Stored texts are
// found again through an open-addressing table of indexes into `distinct`:
// a node-based map costs more than the decoding it saves on 40,000 titles.
class ColumnReader {
public:
    ColumnReader(IndexKeyColumn& column, IndexKeyField field)
        : column_(column), field_(field), slots_(1024, 0) {}

    // The key of a track with these first chunks of the field (null: none).
    void Add(tldb::ByteView bytes, const tldb::DataChunkRef* plain,
             const tldb::DataChunkRef* sortForm) {
        if (sortForm) {
            const quint32 text = Intern(bytes, sortForm, true);
            if (!column_.distinct[text].isEmpty()) {
                column_.textOf.push_back(text);
                return;
            }
        }
        column_.textOf.push_back(Intern(bytes, plain, false));
    }

private:
    quint32 Intern(tldb::ByteView bytes, const tldb::DataChunkRef* chunk, bool isSortForm) {
        const StoredText stored = StoredTextOf(bytes, chunk, isSortForm);
        const std::size_t hash = HashOf(stored);
        std::size_t slot = hash & (slots_.size() - 1);
        for (; slots_[slot] != 0; slot = (slot + 1) & (slots_.size() - 1)) {
            const quint32 text = slots_[slot] - 1;
            if (hashes_[text] == hash && stored_[text] == stored) return text;
        }
        const quint32 text = quint32(column_.distinct.size());
        column_.distinct.push_back(
            KeyText(chunk ? tldb::ReadStringText(bytes, *chunk) : QString(), isSortForm));
        stored_.push_back(stored);
        hashes_.push_back(hash);
        slots_[slot] = text + 1;
        if (2 * stored_.size() > slots_.size()) Grow();
        return text;
    }

    static StoredText StoredTextOf(tldb::ByteView bytes, const tldb::DataChunkRef* chunk,
                                   bool isSortForm) {
        StoredText stored{std::string_view(), isSortForm ? 1u : 0u};
        if (!chunk) return stored;
        // One bounds check for the 40-byte header: this runs for every key of every track.
        const char* header = chunk->totalSize >= layout::kStringText
                                 ? bytes.Data(chunk->start, layout::kStringText)
                                 : nullptr;
        const quint32 size = header ? qFromLittleEndian<quint32>(header + layout::kStringSize) : 0;
        if (!header || size > chunk->totalSize - layout::kStringText) {
            tldb::ReadStringText(bytes, *chunk);  // throws DbError::Damaged
        }
        stored.bytes = std::string_view(bytes.Data(chunk->start + layout::kStringText, size), size);
        const bool utf8 =
            qFromLittleEndian<quint32>(header + layout::kStringEncoding) == layout::kUtf8Encoding;
        stored.kind += utf8 ? 2u : 4u;
        return stored;
    }

    void Grow() {
        std::vector<quint32> grown(2 * slots_.size(), 0);
        for (quint32 text = 0; text < stored_.size(); ++text) {
            std::size_t slot = hashes_[text] & (grown.size() - 1);
            while (grown[slot] != 0)
                slot = (slot + 1) & (grown.size() - 1);
            grown[slot] = text + 1;
        }
        slots_.swap(grown);
    }

    QString KeyText(const QString& text, bool isSortForm) const {
        return field_ == IndexKeyField::Artist && !isSortForm ? ArtistSortKey(text) : text;
    }

    IndexKeyColumn& column_;
    IndexKeyField field_;
    std::vector<quint32> slots_;  // 0: free; else 1 + index into distinct
    std::vector<StoredText> stored_;
    std::vector<std::size_t> hashes_;
};

}  // namespace

TrackListKeys ReadTrackListKeys(tldb::ByteView bytes, const tldb::SectionRef& trackSection) {
    TrackListKeys keys;
    std::vector<ColumnReader> readers;
    for (int f = 0; f < kIndexKeyFieldCount; ++f)
        readers.emplace_back(keys.columns[f], static_cast<IndexKeyField>(f));
    tldb::TrackWalk tracks = tldb::WalkTracks(bytes, trackSection);
    tldb::TrackRef track;
    while (tracks.Next(track)) {
        // The first chunk of each type counts, as for a playlist's title.
        std::array<std::optional<tldb::DataChunkRef>, kIndexKeyFieldCount> plain;
        std::array<std::optional<tldb::DataChunkRef>, kIndexKeyFieldCount> sortForm;
        tldb::DataChunkWalk walk = tldb::WalkDataChunks(bytes, track);
        tldb::DataChunkRef chunk;
        while (walk.Next(chunk)) {
            for (int f = 0; f < kIndexKeyFieldCount; ++f) {
                if (chunk.dataType == kFieldTypes[f].plain && !plain[f]) plain[f] = chunk;
                if (chunk.dataType == kFieldTypes[f].sortForm && !sortForm[f]) sortForm[f] = chunk;
            }
        }
        for (int f = 0; f < kIndexKeyFieldCount; ++f) {
            readers[f].Add(bytes, plain[f] ? &*plain[f] : nullptr,
                           sortForm[f] ? &*sortForm[f] : nullptr);
        }
        keys.trackNumbers.push_back(HeaderField(bytes, track, layout::kTrackNumber));
        keys.discNumbers.push_back(HeaderField(bytes, track, layout::kTrackDiscNumber));
    }
    return keys;
}

QString ArtistSortKey(const QString& artist) {
    static const QString kThe = QStringLiteral("The ");
    if (!artist.startsWith(kThe, Qt::CaseInsensitive)) return artist;
    return artist.mid(kThe.size()) + QStringLiteral(", The") + QString(5, QChar(0x0001));
}

QCollator MakeIndexCollator(const QLocale& locale) {
    const bool plainC = locale.language() == QLocale::C;
    QCollator collator(plainC ? QLocale(QLocale::English, QLocale::UnitedStates) : locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

std::vector<quint32> RankTexts(const std::vector<QString>& texts, const QLocale& collationLocale) {
    // Empty texts take rank 0 without a collation key; the others are sorted by key.
    std::vector<quint32> textOfKey;
    textOfKey.reserve(texts.size());
    for (quint32 t = 0; t < texts.size(); ++t) {
        if (!texts[t].isEmpty()) textOfKey.push_back(t);
    }
    // The keys of tens of thousands of titles are the bulk of a rebuild: two
    // threads make them, each with its own collator (not to be shared).
    const auto keysOf = [&](std::size_t from, std::size_t to) {
        const QCollator collator = MakeIndexCollator(collationLocale);
        std::vector<QCollatorSortKey> part;
        part.reserve(to - from);
        for (std::size_t k = from; k < to; ++k)
            part.push_back(collator.sortKey(texts[textOfKey[k]]));
        return part;
    };
    constexpr std::size_t kKeysWorthASecondThread = 4096;
    const std::size_t half = textOfKey.size() >= kKeysWorthASecondThread ? textOfKey.size() / 2 : 0;
    std::future<std::vector<QCollatorSortKey>> firstHalf;
    if (half > 0) firstHalf = std::async(std::launch::async, keysOf, std::size_t(0), half);
    std::vector<QCollatorSortKey> secondHalf = keysOf(half, textOfKey.size());
    std::vector<QCollatorSortKey> keys =
        half > 0 ? firstHalf.get() : std::vector<QCollatorSortKey>();
    keys.insert(keys.end(), secondHalf.begin(), secondHalf.end());

    std::vector<quint32> order(keys.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](quint32 a, quint32 b) { return keys[a].compare(keys[b]) < 0; });
    std::vector<quint32> rank(texts.size(), 0);
    quint32 current = 1;  // 0: the empty text
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && keys[order[i - 1]].compare(keys[order[i]]) < 0) ++current;
        rank[textOfKey[order[i]]] = current;
    }
    return rank;
}

}  // namespace tledit

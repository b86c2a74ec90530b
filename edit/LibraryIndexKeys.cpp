#include "edit/LibraryIndexKeys.h"

#include "db/DbLayout.h"

#include <QCollatorSortKey>
#include <QHash>

#include <algorithm>
#include <numeric>
#include <optional>

namespace tledit {

namespace layout = tldb::layout;

namespace {

// Track chunk offsets read for the index (libgpod's mhit layout).
constexpr qint64 kTrackNumber = 44;
constexpr qint64 kDiscNumber = 92;

// Data types of the sort forms that, when not empty, replace the plain text.
constexpr quint32 kSortArtistType = 23;
constexpr quint32 kSortTitleType = 27;
constexpr quint32 kSortAlbumType = 28;
constexpr quint32 kSortComposerType = 30;

struct FieldTypes {
  quint32 plain;
  quint32 sortForm;  // 0: none
};

constexpr std::array<FieldTypes, kIndexKeyFieldCount> kFieldTypes{{
    {layout::kTitleType, kSortTitleType},
    {layout::kAlbumType, kSortAlbumType},
    {layout::kArtistType, kSortArtistType},
    {layout::kGenreType, 0},
    {layout::kComposerType, kSortComposerType},
}};

quint32 HeaderField(tldb::ByteView bytes, const tldb::TrackRef& track, qint64 offset) {
  if (track.headerSize < offset + 4) return 0;  // older, shorter track headers
  return bytes.U32(track.start + offset);
}

TrackSortFacts ReadOneTrack(tldb::ByteView bytes, const tldb::TrackRef& track) {
  // The first chunk of each type counts, as for a playlist's title.
  std::array<std::optional<QString>, kIndexKeyFieldCount> plain;
  std::array<std::optional<QString>, kIndexKeyFieldCount> sortForm;
  tldb::DataChunkWalk walk = tldb::WalkDataChunks(bytes, track);
  tldb::DataChunkRef chunk;
  while (walk.Next(chunk)) {
    for (int f = 0; f < kIndexKeyFieldCount; ++f) {
      if (chunk.dataType == kFieldTypes[f].plain && !plain[f]) plain[f] = tldb::ReadStringText(bytes, chunk);
      if (chunk.dataType == kFieldTypes[f].sortForm && !sortForm[f]) {
        sortForm[f] = tldb::ReadStringText(bytes, chunk);
      }
    }
  }
  TrackSortFacts facts;
  for (int f = 0; f < kIndexKeyFieldCount; ++f) {
    if (sortForm[f] && !sortForm[f]->isEmpty()) {
      facts.texts[f] = *sortForm[f];
    } else {
      const QString text = plain[f].value_or(QString());
      facts.texts[f] = f == static_cast<int>(IndexKeyField::Artist) ? ArtistSortKey(text) : text;
    }
  }
  facts.trackNumber = HeaderField(bytes, track, kTrackNumber);
  facts.discNumber = HeaderField(bytes, track, kDiscNumber);
  return facts;
}

}  // namespace

std::vector<TrackSortFacts> ReadTrackSortFacts(tldb::ByteView bytes, const tldb::SectionRef& trackSection) {
  std::vector<TrackSortFacts> facts;
  tldb::TrackWalk walk = tldb::WalkTracks(bytes, trackSection);
  tldb::TrackRef track;
  while (walk.Next(track)) facts.push_back(ReadOneTrack(bytes, track));
  return facts;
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

FieldRanks RankField(const std::vector<TrackSortFacts>& tracks, IndexKeyField field, const QCollator& collator) {
  FieldRanks ranks;
  ranks.textOf.reserve(tracks.size());
  // Albums, artists and genres repeat a lot: collate each distinct text once.
  QHash<QString, quint32> indexOfText;
  indexOfText.reserve(qsizetype(tracks.size()));
  for (const TrackSortFacts& track : tracks) {
    const QString& text = track.Text(field);
    auto found = indexOfText.constFind(text);
    if (found == indexOfText.constEnd()) {
      found = indexOfText.insert(text, quint32(ranks.distinct.size()));
      ranks.distinct.push_back(text);
    }
    ranks.textOf.push_back(*found);
  }

  std::vector<QCollatorSortKey> keys;
  keys.reserve(ranks.distinct.size());
  for (const QString& text : ranks.distinct) keys.push_back(collator.sortKey(text));
  std::vector<quint32> order(ranks.distinct.size());
  std::iota(order.begin(), order.end(), 0u);
  const auto before = [&](quint32 a, quint32 b) {
    const bool emptyA = ranks.distinct[a].isEmpty();
    const bool emptyB = ranks.distinct[b].isEmpty();
    if (emptyA != emptyB) return emptyA;
    return keys[a].compare(keys[b]) < 0;
  };
  std::sort(order.begin(), order.end(), before);

  std::vector<quint32> rankOfText(ranks.distinct.size(), 0);
  quint32 rank = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && before(order[i - 1], order[i])) ++rank;
    rankOfText[order[i]] = rank;
  }
  ranks.rankOf.reserve(tracks.size());
  for (quint32 textIndex : ranks.textOf) ranks.rankOf.push_back(rankOfText[textIndex]);
  return ranks;
}

}  // namespace tledit

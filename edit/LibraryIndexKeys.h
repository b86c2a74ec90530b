#pragma once
// What the library index sorts by: for every track of the track list, its
// five key texts (the sort forms where the track has them) and its disc and
// track numbers, with each text turned into a collation rank once, so that the
// sorts compare integers only.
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

struct TrackSortFacts {
  std::array<QString, kIndexKeyFieldCount> texts;
  quint32 discNumber = 0;   // track chunk offset 92 (libgpod's cd_nr)
  quint32 trackNumber = 0;  // track chunk offset 44
  const QString& Text(IndexKeyField field) const { return texts[static_cast<int>(field)]; }
};

// The facts of every track, in track-list order. Throws DbError::Damaged.
std::vector<TrackSortFacts> ReadTrackSortFacts(tldb::ByteView bytes, const tldb::SectionRef& trackSection);

// The artist key of a track without a sort artist: "The Beatles" sorts as
// "Beatles, The" followed by five U+0001 (the form iTunes and libgpod use).
QString ArtistSortKey(const QString& artist);

// Collation for index keys: the locale's order, letter case ignored, digit
// runs as numbers. The C locale has no collation of its own; it gets the
// Unicode root order (that of English).
QCollator MakeIndexCollator(const QLocale& locale);

// One field of every track as ranks: equal texts (under the collator) share a
// rank, an empty text ranks before every other. `distinct` holds each
// different text once, `textOf[i]` the index in it of track i's text.
struct FieldRanks {
  std::vector<quint32> rankOf;  // per track
  std::vector<quint32> textOf;  // per track, into distinct
  std::vector<QString> distinct;
};
FieldRanks RankField(const std::vector<TrackSortFacts>& tracks, IndexKeyField field, const QCollator& collator);

}  // namespace tledit

#pragma once
#include <QString>

#include <array>
#include <cstddef>

namespace tldb {

// Slots of TSongInfo::Texts; the browse modes and song tools address texts by
// these numbers, so they are fixed.
enum class SongSlot : int {
    Title = 0,
    Album = 1,
    Artist = 2,
    Genre = 3,
    Comment = 4,
    Composer = 5,
    FileType = 6,
    Location = 7,
    TrackIdText = 8,
};
constexpr std::size_t kSongSlotCount = 9;

// The in-memory record of one track.
struct TSongInfo {
    std::array<QString, kSongSlotCount> Texts;
    qint32 FileSize = 0;
    quint8 Rating = 0;  // 0 to 100, 20 per star

    QString& Text(SongSlot slot) { return Texts[static_cast<std::size_t>(slot)]; }
    const QString& Text(SongSlot slot) const { return Texts[static_cast<std::size_t>(slot)]; }

    const QString& Title() const { return Text(SongSlot::Title); }
    const QString& Album() const { return Text(SongSlot::Album); }
    const QString& Artist() const { return Text(SongSlot::Artist); }
    const QString& Genre() const { return Text(SongSlot::Genre); }
    const QString& Comment() const { return Text(SongSlot::Comment); }
    const QString& Composer() const { return Text(SongSlot::Composer); }
    const QString& FileType() const { return Text(SongSlot::FileType); }
    const QString& Location() const { return Text(SongSlot::Location); }
    const QString& TrackIdText() const { return Text(SongSlot::TrackIdText); }
};

// The text a track's Title to Composer hold until a data chunk fills them.
inline const QString kUnknownText = QStringLiteral("Unknow");

}  // namespace tldb

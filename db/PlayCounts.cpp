#include "db/PlayCounts.h"

#include "db/ByteView.h"
#include "db/ChunkTree.h"
#include "db/DbError.h"
#include "db/DbLayout.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tldb {
namespace {

// The Play Counts file.
constexpr qint64 kHeaderLengthField = 4;
constexpr qint64 kEntryLengthField = 8;
constexpr qint64 kEntryCountField = 12;
constexpr qint64 kMinHeaderLength = 0x60;
constexpr qint64 kMinEntryLength = 0x0C;
constexpr qint64 kEntryWithRating = 0x10;
constexpr qint64 kEntryWithSkips = 0x1C;

// Track chunk fields the merge touches (offsets from the chunk start).
constexpr qint64 kPlays = 80;
constexpr qint64 kPlaysCopy = 84;  // written equal to kPlays by every known writer
constexpr qint64 kLastPlayed = 88;
constexpr qint64 kBookmark = 108;
constexpr qint64 kApplicationRating = 121;
constexpr qint64 kSkips = 156;
constexpr qint64 kPlayedMark = 178;  // 1 once played, 2 for a podcast not yet played
constexpr quint8 kPlayed = 1;
constexpr quint32 kHighestRating = 100;  // five stars

quint32 LittleU32(QByteArrayView bytes, qint64 pos) {
    return qFromLittleEndian<quint32>(bytes.data() + pos);
}

PlayCountEntry ReadEntry(QByteArrayView bytes, qint64 start, qint64 length) {
    PlayCountEntry entry;
    entry.plays = LittleU32(bytes, start);
    entry.lastPlayed = LittleU32(bytes, start + 4);
    entry.bookmarkMs = LittleU32(bytes, start + 8);
    if (length >= kEntryWithRating) entry.rating = LittleU32(bytes, start + 12);
    if (length >= kEntryWithSkips) entry.skips = LittleU32(bytes, start + 20);
    return entry;
}

PlayCountsParse Unusable(const QString& why) {
    return {std::nullopt, QStringLiteral("Play Counts file ignored: %1").arg(why)};
}

quint32 SaturatedSum(quint32 a, quint32 b) {
    const quint64 sum = quint64(a) + b;
    return sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<quint32>(sum);
}

// Whether the track's header reaches over [offset, offset + size).
bool HasField(const TrackRef& track, qint64 offset, qint64 size) {
    return track.headerSize >= offset + size;
}

bool MergeEntry(DbEditBuffer& buffer, const TrackRef& track, const PlayCountEntry& entry) {
    const ByteView bytes = buffer.View();
    bool changed = false;
    auto setU32 = [&](qint64 offset, quint32 value) {
        if (!HasField(track, offset, 4) || bytes.U32(track.start + offset) == value) return;
        buffer.SetU32(track.start + offset, value);
        changed = true;
    };
    auto setU8 = [&](qint64 offset, quint8 value) {
        if (!HasField(track, offset, 1) || bytes.U8(track.start + offset) == value) return;
        buffer.SetU8(track.start + offset, value);
        changed = true;
    };
    if (entry.plays != 0 && HasField(track, kPlays, 4)) {
        const quint32 plays = SaturatedSum(bytes.U32(track.start + kPlays), entry.plays);
        setU32(kPlays, plays);
        setU32(kPlaysCopy, plays);
        setU8(kPlayedMark, kPlayed);
    }
    if (entry.lastPlayed != 0) setU32(kLastPlayed, entry.lastPlayed);
    if (entry.bookmarkMs != 0) setU32(kBookmark, entry.bookmarkMs);
    // A value above five stars is no rating the device writes; it is left out.
    if (entry.rating && *entry.rating <= kHighestRating && HasField(track, kApplicationRating, 1)) {
        const quint8 old = bytes.U8(track.start + layout::kTrackRating);
        if (old != *entry.rating) {
            setU8(kApplicationRating, old);
            setU8(layout::kTrackRating, static_cast<quint8>(*entry.rating));
        }
    }
    if (entry.skips != 0 && HasField(track, kSkips, 4))
        setU32(kSkips, SaturatedSum(bytes.U32(track.start + kSkips), entry.skips));
    return changed;
}

}  // namespace

QString FindPlayCountsFile(const QString& dbFile) {
    const QString found = platform::FindEntryIgnoringCase(QFileInfo(dbFile).absolutePath(),
                                                          QStringLiteral("Play Counts"));
    return found.isEmpty() || !QFileInfo(found).isFile() ? QString() : found;
}

PlayCountsParse ParsePlayCounts(QByteArrayView bytes) {
    if (bytes.size() < kMinHeaderLength) return {std::vector<PlayCountEntry>{}, {}};
    if (bytes.first(4) != QByteArrayView("mhdp")) return Unusable(QStringLiteral("no mhdp tag"));
    const qint64 headerLength = LittleU32(bytes, kHeaderLengthField);
    const qint64 entryLength = LittleU32(bytes, kEntryLengthField);
    const qint64 count = LittleU32(bytes, kEntryCountField);
    if (headerLength < kMinHeaderLength) {
        return Unusable(
            QStringLiteral("header length %1 is below %2").arg(headerLength).arg(kMinHeaderLength));
    }
    if (entryLength < kMinEntryLength) {
        return Unusable(
            QStringLiteral("entry length %1 is below %2").arg(entryLength).arg(kMinEntryLength));
    }
    if (headerLength > bytes.size() || count > (bytes.size() - headerLength) / entryLength) {
        return Unusable(QStringLiteral("%1 entries of %2 bytes reach past the end of the file "
                                       "(%3 bytes)")
                            .arg(count)
                            .arg(entryLength)
                            .arg(bytes.size()));
    }
    std::vector<PlayCountEntry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (qint64 i = 0; i < count; ++i)
        entries.push_back(ReadEntry(bytes, headerLength + i * entryLength, entryLength));
    return {std::move(entries), {}};
}

PlayCountsParse ReadPlayCountsFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Unusable(QStringLiteral("%1 cannot be read (%2)").arg(path, file.errorString()));
    }
    return ParsePlayCounts(file.readAll());
}

int MergePlayCounts(DbEditBuffer& buffer, const std::vector<PlayCountEntry>& entries) {
    if (entries.empty()) return 0;
    const std::optional<SectionRef> section = FindTrackSection(buffer.View());
    if (!section) return 0;
    // Positions are read once: the merge overwrites fixed fields only, so no
    // chunk moves.
    const std::vector<TrackRef> tracks = ListTracks(buffer.View(), *section);
    const std::size_t n = std::min(tracks.size(), entries.size());
    int changed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (MergeEntry(buffer, tracks[i], entries[i])) ++changed;
    }
    return changed;
}

QString RetiredPlayCountsName(const QString& playCountsFile) {
    return QFileInfo(playCountsFile).absoluteDir().filePath(QStringLiteral("Play Counts.bak"));
}

void RetirePlayCounts(const QString& playCountsFile) {
    const QString retired = RetiredPlayCountsName(playCountsFile);
    // rename(2) replaces an older backup in one step; QFile::rename would refuse.
    if (::rename(QFile::encodeName(playCountsFile).constData(),
                 QFile::encodeName(retired).constData()) != 0) {
        throw DbError::Io(playCountsFile,
                          QStringLiteral("cannot rename it to %1 (%2)")
                              .arg(retired, QString::fromLocal8Bit(std::strerror(errno))));
    }
}

}  // namespace tldb

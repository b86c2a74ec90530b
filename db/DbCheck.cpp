/*
 * Walks a database's bytes as a tree (header, sections, each section's list, its tracks, playlists
 * or opaque members, their data chunks and items) and collects every problem it finds instead of
 * stopping at the first. Each level catches the DbError thrown by its reader, records it with its
 * offset and returns, so the level above can go on to the next sibling whose start it still knows.
 * Track ids are kept with the offset where each first appears. The track ids that items name are
 * queued, and items naming no track are reported only after every section has been walked. An
 * optional visitor is called for each chunk as it is read.
 */
#include "db/DbCheck.h"

#include "db/ChunkTree.h"
#include "db/DbFileAccess.h"
#include "db/DbLayout.h"

#include <QHash>

namespace tldb {
namespace {

// Built for a single check: Run moves the collected problems out, and `visit_` refers to the
// caller's function, so a checker must not outlive the call that made it.
class TreeChecker {
public:
    TreeChecker(ByteView bytes, const std::function<void(const ChunkVisit&)>& visit)
        : bytes_(bytes), visit_(visit) {}

    // A DbError escaping WalkSections (an unreadable header, or a section whose own header cannot
    // be read) ends the section walk. The check for items naming no track still runs over whatever
    // tracks and items were gathered before that.
    std::vector<DbProblem> Run() {
        try {
            WalkSections();
        } catch (const DbError& error) {
            Report(error);
        }
        ReportItemsNamingNoTrack();
        return std::move(problems_);
    }

private:
    void Report(qint64 offset, const QString& message) { problems_.push_back({offset, message}); }
    // An error with no known position (negative offset) is reported at offset 0.
    void Report(const DbError& error) {
        Report(std::max<qint64>(0, error.offset()), error.message());
    }

    void Visit(ChunkKind kind, int depth, qint64 start, quint32 headerSize, quint32 sizeOrCount,
               quint32 type = 0, quint32 trackId = 0) {
        if (visit_) visit_(ChunkVisit{kind, depth, start, headerSize, sizeOrCount, type, trackId});
    }

    // Compares a stored TotalSize with the header plus the measured children. For example, a track
    // with HeaderSize 244 and data chunks of 40 and 56 bytes sums to 340; a TotalSize of 336
    // yields "parts add up to 340".
    void ExpectSum(qint64 start, const char* what, quint32 totalSize, qint64 sum) {
        if (sum != totalSize) {
            Report(start, QStringLiteral("%1 TotalSize is %2 but its parts add up to %3")
                              .arg(QLatin1String(what))
                              .arg(totalSize)
                              .arg(sum));
        }
    }

    // Sections are read one after another from the end of the header, each starting where the
    // previous one ends. The loop stops at the header's SectionCount or at the end of the file,
    // whichever comes first. A TotalSize mismatch is only reported, and the walk goes on with the
    // real file size as its bound.
    void WalkSections() {
        const DbHeaderRef header = ReadDbHeader(bytes_);
        Visit(ChunkKind::DatabaseHeader, 0, 0, header.headerSize, header.totalSize);
        if (header.totalSize != bytes_.size()) {
            Report(0, QStringLiteral("database TotalSize is %1 but the file has %2 bytes")
                          .arg(header.totalSize)
                          .arg(bytes_.size()));
        }
        qint64 pos = header.headerSize;
        quint32 index = 0;
        for (; index < header.sectionCount && pos < bytes_.size(); ++index) {
            // A section whose own header fails to read throws out to Run, because the next
            // section's start depends on this one's size. Errors deeper inside are caught in
            // CheckSection, so the walk continues from this section's End().
            const SectionRef section = ReadSectionAt(bytes_, pos, static_cast<int>(index));
            Visit(ChunkKind::Section, 1, section.start, section.headerSize, section.totalSize,
                  section.type);
            CheckSection(section);
            pos = section.End();
        }
        // With a count of 3 and a file that ends after 2 sections, the first message fires. Bytes
        // left over after all counted sections are reported separately.
        if (index < header.sectionCount) {
            Report(pos, QStringLiteral("the header counts %1 sections but the file ends after %2")
                            .arg(header.sectionCount)
                            .arg(index));
        } else if (pos < bytes_.size()) {
            Report(pos, QStringLiteral("%1 bytes follow the last of the %2 counted sections")
                            .arg(bytes_.size() - pos)
                            .arg(header.sectionCount));
        }
    }

    // The section type picks the member reader: tracks, playlists, or any other member walked only
    // by its TotalSize. A membersSize of -1 means a member broke the walk, so the section's sum is
    // not checked against an unknown size.
    void CheckSection(const SectionRef& section) {
        try {
            const ListRef list = ReadSectionList(bytes_, section);
            qint64 membersSize = 0;
            if (section.type == layout::kTrackSectionType) {
                Visit(ChunkKind::TrackList, 2, list.start, list.headerSize, list.count);
                membersSize = WalkMembers(
                    list, "track", layout::kTrackFieldsRead, [this](qint64 pos, qint64 bound) {
                        const TrackRef track = ReadTrackAt(bytes_, pos, bound);
                        CheckTrack(track);
                        return track.End();
                    });
            } else if (SectionHoldsPlaylists(section.type)) {
                Visit(ChunkKind::PlaylistList, 2, list.start, list.headerSize, list.count);
                // Each playlist must have room at least up to and including its master flag byte;
                // this minimum lets a count too large for the bytes left be rejected before the
                // walk starts.
                membersSize = WalkMembers(list, "playlist", layout::kPlaylistMasterFlag + 1,
                                          [this](qint64 pos, qint64 bound) {
                                              const PlaylistRef playlist =
                                                  ReadPlaylistAt(bytes_, pos, bound);
                                              CheckPlaylist(playlist);
                                              return playlist.End();
                                          });
            } else {
                Visit(ChunkKind::OtherList, 2, list.start, list.headerSize, list.count);
                membersSize =
                    WalkMembers(list, "list member", 12, [this](qint64 pos, qint64 bound) {
                        const DataChunkRef member = ReadDataChunkAt(bytes_, pos, bound);
                        Visit(ChunkKind::OtherMember, 3, member.start, member.headerSize,
                              member.totalSize);
                        return member.End();
                    });
            }
            // A section's TotalSize must equal its own header, plus the list chunk's header, plus
            // all of its members.
            if (membersSize >= 0)
                ExpectSum(section.start, "section", section.totalSize,
                          section.headerSize + list.headerSize + membersSize);
        } catch (const DbError& error) {
            Report(error);
        }
    }

    // Walks `list.count` members with `check`, which returns the member's end.
    // Returns the members' total size, or -1 when the walk had to stop.
    template <typename Check>
    qint64 WalkMembers(const ListRef& list, const char* what, qint64 minBytes, Check check) {
        // This runs outside the try, so a count that cannot fit throws to CheckSection's catch: it
        // is reported once and no member is walked. Each member starts at the previous member's
        // end, so the first failure stops the walk.
        RequireCountFits(list.FirstMember(), list.count, list.bound, minBytes, what);
        qint64 pos = list.FirstMember();
        for (quint32 i = 0; i < list.count; ++i) {
            try {
                pos = check(pos, list.bound);
            } catch (const DbError& error) {
                Report(error);
                return -1;
            }
        }
        return pos - list.FirstMember();
    }

    // Walks `count` data chunks from `first` up to `bound`; returns their total
    // size, or -1 when the walk had to stop.
    qint64 CheckDataChunks(qint64 first, quint32 count, qint64 bound, int depth) {
        try {
            // Each data chunk must reach past its DataType field (kDataType + 4 bytes) so that its
            // type can be read. The walk's position after the last chunk, minus `first`, gives the
            // chunks' total size.
            DataChunkWalk walk(bytes_, first, count, bound, layout::kDataType + 4, "data");
            DataChunkRef chunk;
            while (walk.Next(chunk)) {
                Visit(ChunkKind::DataChunk, depth, chunk.start, chunk.headerSize, chunk.totalSize,
                      chunk.dataType);
                CheckStringSize(chunk);
            }
            return walk.Position() - first;
        } catch (const DbError& error) {
            // Returns -1 so the caller skips its own TotalSize check, whose parts are then
            // unknown.
            Report(error);
            return -1;
        }
    }

    // String data chunks have a 40-byte fixed part before the text. For example, the text "abc" is
    // 6 bytes of UTF-16LE, so StringSize 6 needs a TotalSize of 46. Chunks of other types are not
    // checked.
    void CheckStringSize(const DataChunkRef& chunk) {
        if (!IsStringDataType(chunk.dataType)) return;
        if (chunk.totalSize < layout::kStringText) {
            Report(chunk.start, QStringLiteral("string data chunk of %1 bytes is shorter than 40")
                                    .arg(chunk.totalSize));
            return;
        }
        const quint32 stringSize = bytes_.U32(chunk.start + layout::kStringSize);
        if (qint64(stringSize) + layout::kStringText != chunk.totalSize) {
            Report(chunk.start,
                   QStringLiteral("string data chunk TotalSize is %1 but 40 + StringSize is %2")
                       .arg(chunk.totalSize)
                       .arg(qint64(stringSize) + layout::kStringText));
        }
    }

    void CheckTrack(const TrackRef& track) {
        Visit(ChunkKind::Track, 3, track.start, track.headerSize, track.totalSize, 0,
              track.trackId);
        // A repeated id is reported as non-structural. Only the first offset is stored, so every
        // later duplicate points back to the first track.
        if (trackIds_.contains(track.trackId)) {
            problems_.push_back({track.start,
                                 QStringLiteral("track id %1 is used again (first at offset %2)")
                                     .arg(track.trackId)
                                     .arg(trackIds_.value(track.trackId)),
                                 false});
        } else {
            trackIds_.insert(track.trackId, track.start);
        }
        // The data chunks are bounded by the track's end. The track's TotalSize must equal its
        // header plus those chunks.
        const qint64 data = CheckDataChunks(track.FirstChild(), track.dataCount, track.End(), 4);
        if (data >= 0) ExpectSum(track.start, "track", track.totalSize, track.headerSize + data);
    }

    void CheckPlaylist(const PlaylistRef& playlist) {
        Visit(ChunkKind::Playlist, 3, playlist.start, playlist.headerSize, playlist.totalSize);
        const qint64 data =
            CheckDataChunks(playlist.FirstChild(), playlist.dataCount, playlist.End(), 4);
        // Items follow the playlist's data chunks directly, so their start is known only when the
        // data walk succeeded; otherwise the items are not checked.
        if (data < 0) return;
        const qint64 itemsStart = playlist.FirstChild() + data;
        try {
            ItemWalk walk(bytes_, itemsStart, playlist.itemCount, playlist.End(),
                          layout::kItemTrackId + 4, "item");
            ItemChunkRef item;
            while (walk.Next(item))
                CheckItem(item);
            // A playlist's TotalSize covers its header, its data chunks and its items.
            ExpectSum(playlist.start, "playlist", playlist.totalSize,
                      playlist.headerSize + (walk.Position() - playlist.FirstChild()));
        } catch (const DbError& error) {
            Report(error);
        }
    }

    void CheckItem(const ItemChunkRef& item) {
        Visit(ChunkKind::Item, 4, item.start, item.headerSize, item.totalSize, 0, item.trackId);
        // Podcast group headers name a group, never a track.
        if (!item.IsGroupHeader()) itemTrackIds_.push_back({item.start, item.trackId});
        // An item's data chunks sit one level deeper than a track's (depth 5).
        const qint64 data = CheckDataChunks(item.FirstChild(), item.dataCount, item.End(), 5);
        if (data >= 0) ExpectSum(item.start, "item", item.totalSize, item.headerSize + data);
    }

    // This runs after the whole walk, so an item that comes before the track section is still
    // matched against every track.
    void ReportItemsNamingNoTrack() {
        for (const auto& [offset, trackId] : itemTrackIds_) {
            if (!trackIds_.contains(trackId))
                Report(offset,
                       QStringLiteral("item names track id %1, which no track has").arg(trackId));
        }
    }

    ByteView bytes_;
    const std::function<void(const ChunkVisit&)>& visit_;
    std::vector<DbProblem> problems_;
    // Filled by CheckTrack and read at the end by ReportItemsNamingNoTrack.
    QHash<quint32, qint64> trackIds_;  // id -> offset of its first track chunk
    // Pairs of (item offset, track id it names), excluding group headers.
    std::vector<std::pair<qint64, quint32>> itemTrackIds_;
};

}  // namespace

QString ChunkKindName(ChunkKind kind) {
    switch (kind) {
        case ChunkKind::DatabaseHeader:
            return QStringLiteral("database");
        case ChunkKind::Section:
            return QStringLiteral("section");
        case ChunkKind::TrackList:
            return QStringLiteral("track list");
        case ChunkKind::PlaylistList:
            return QStringLiteral("playlist list");
        case ChunkKind::OtherList:
            return QStringLiteral("list");
        case ChunkKind::OtherMember:
            return QStringLiteral("member");
        case ChunkKind::Track:
            return QStringLiteral("track");
        case ChunkKind::Playlist:
            return QStringLiteral("playlist");
        case ChunkKind::DataChunk:
            return QStringLiteral("data");
        case ChunkKind::Item:
            return QStringLiteral("item");
    }
    // Reached only for a value outside the listed kinds.
    return QStringLiteral("chunk");
}

std::vector<DbProblem> CheckDatabase(ByteView bytes,
                                     const std::function<void(const ChunkVisit&)>& visit) {
    // The temporary checker lives only for this call, which keeps the reference to `visit` valid.
    return TreeChecker(bytes, visit).Run();
}

DbStatus CheckDatabaseFile(const QString& dbFile, std::vector<DbProblem>& problems,
                           const std::function<void(const ChunkVisit&)>& visit) {
    return CatchDbError([&] {
        // Cleared first, so a failed read leaves no stale problems. A read failure becomes the
        // returned status through CatchDbError, while damage found inside the bytes is returned in
        // `problems`.
        problems.clear();
        const DbFileBytes bytes = DbFileBytes::Read(dbFile);
        problems = CheckDatabase(bytes.View(), visit);
    });
}

}  // namespace tldb

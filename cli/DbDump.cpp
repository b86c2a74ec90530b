/*
 * Builds the dump from one read of the file and hands its bytes to the catalogue readers. Each
 * title that ReadPlaylistTitlesFrom returns is matched with the titled playlist chunk at the same
 * position, which supplies the master and ordinary flags and the items of repeated titles. Errors
 * thrown by any reader are caught by CatchDbError and returned as a status.
 */
#include "cli/DbDump.h"

#include "db/CatalogueReaders.h"
#include "db/ChunkTree.h"
#include "db/DbFileAccess.h"
#include "db/DbLayout.h"

#include <QHash>

namespace tlcli {
namespace {

using namespace tldb;

struct TitledPlaylist {
    QString title;
    PlaylistRef chunk;
};

// The titled playlists of the section ReadPlaylistTitles takes its titles from:
// the last playlist section after the first section.
// A master written without a title (some tools write none) is listed under
// the name the window gives a device without a volume label.
const QString kUntitledMaster = QStringLiteral("iPod");

// Keeps the last section after index 0 whose type is the playlist type; when there is none, the
// list is empty. Playlists without a listed title are left out.
std::vector<TitledPlaylist> ListTitledPlaylists(ByteView bytes) {
    std::optional<SectionRef> namesSection;
    for (const SectionRef& section : ListSections(bytes)) {
        if (section.index > 0 && section.type == layout::kPlaylistSectionType)
            namesSection = section;
    }
    std::vector<TitledPlaylist> titled;
    if (!namesSection) return titled;
    for (const PlaylistRef& playlist : ListPlaylists(bytes, *namesSection)) {
        if (std::optional<QString> title = ListedPlaylistTitle(bytes, playlist, kUntitledMaster)) {
            titled.push_back({*title, playlist});
        }
    }
    return titled;
}

// Group header items carry no song, so only the other items' track ids are kept, in chunk order.
std::vector<quint32> ItemTrackIds(ByteView bytes, const PlaylistRef& playlist) {
    std::vector<quint32> ids;
    for (const ItemChunkRef& item : ListItems(bytes, playlist)) {
        if (!item.IsGroupHeader()) ids.push_back(item.trackId);
    }
    return ids;
}

// toUInt gives 0 for text that is not an unsigned number, so such an id becomes 0 instead of
// failing.
std::vector<quint32> ToNumbers(const QStringList& ids) {
    std::vector<quint32> numbers;
    numbers.reserve(ids.size());
    for (const QString& id : ids)
        numbers.push_back(id.toUInt());
    return numbers;
}

// Throws DbError, as the walks do.
std::vector<DumpedPlaylist> ReadPlaylists(ByteView bytes) {
    const PlaylistTitles titles = ReadPlaylistTitlesFrom(bytes, kUntitledMaster);
    const std::vector<TitledPlaylist> chunks = ListTitledPlaylists(bytes);
    std::vector<DumpedPlaylist> playlists;
    QHash<QString, int> timesSeen;
    for (qsizetype i = 0; i < titles.all.size(); ++i) {
        DumpedPlaylist playlist;
        playlist.title = titles.all.at(i);
        // The walk above visits the same chunks as ReadPlaylistTitles, in order.
        const TitledPlaylist* chunk =
            i < qsizetype(chunks.size()) && chunks[i].title == playlist.title ? &chunks[i]
                                                                              : nullptr;
        // When no chunk matches, the playlist is never marked master, and ordinary falls back to
        // the titles reader's own list.
        playlist.master = chunk && chunk->chunk.masterFlag != 0;
        playlist.ordinary =
            chunk ? chunk->chunk.IsOrdinary() : titles.ordinary.contains(playlist.title);
        // ReadPlaylistItemsFrom returns the first playlist with a given title, so it is used only
        // for a title's first occurrence or when no chunk matched; a second "Mix" takes the items
        // of its own chunk instead. The left operand always runs, so timesSeen counts every pass.
        playlist.trackIds =
            timesSeen[playlist.title]++ == 0 || !chunk
                ? ToNumbers(ReadPlaylistItemsFrom(bytes, playlist.title, kUntitledMaster).trackIds)
                : ItemTrackIds(bytes, chunk->chunk);
        playlists.push_back(std::move(playlist));
    }
    return playlists;
}

}  // namespace

DbStatus ReadDbDump(const QString& dbFile, DbDump& dump) {
    dump = {};
    return CatchDbError([&] {
        const DbFileBytes file = DbFileBytes::Read(dbFile);
        dump.playlists = ReadPlaylists(file.View());
        dump.tracks = ReadTrackListFrom(file.View()).songs;
    });
}

tldb::DbStatus CheckDbFileLength(const QString& dbFile) {
    return tldb::CatchDbError([&] {
        const tldb::DbFileBytes bytes = tldb::DbFileBytes::Read(dbFile);
        const tldb::DbHeaderRef header = tldb::ReadDbHeader(bytes.View());
        // A mismatch in either direction is thrown as damage at offset 0, and CatchDbError turns
        // it into the returned status.
        if (header.totalSize != bytes.View().size()) {
            throw tldb::DbError::Damaged(
                0, QStringLiteral("the header gives %1 bytes but the file has %2")
                       .arg(header.totalSize)
                       .arg(bytes.View().size()));
        }
    });
}

}  // namespace tlcli

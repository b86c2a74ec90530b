#include "db/CatalogueReaders.h"
#include "db/ChunkTree.h"
#include "db/DbFileAccess.h"
#include "db/DbLayout.h"

namespace tldb {
namespace {

void CollectTitles(ByteView bytes, const SectionRef& section, QStringList& playlistNames,
                   QStringList& ordinaryPlaylists) {
    PlaylistWalk playlists = WalkPlaylists(bytes, section);
    playlistNames.clear();
    ordinaryPlaylists.clear();
    PlaylistRef playlist;
    while (playlists.Next(playlist)) {
        // A playlist without a title chunk contributes no entry.
        const std::optional<QString> title = ReadPlaylistTitle(bytes, playlist);
        if (!title) continue;
        playlistNames.append(*title);
        if (playlist.IsOrdinary()) ordinaryPlaylists.append(*title);
    }
}

}  // namespace

void ReadPlaylistNamesFrom(ByteView bytes, QStringList& playlistNames,
                           QStringList& ordinaryPlaylists) {
    const DbHeaderRef header = ReadDbHeader(bytes);
    // The first section is passed over whatever its type; every later playlist
    // section refills the lists (they list the same playlists in real files).
    qint64 pos = header.headerSize;
    for (quint32 i = 0; i < header.sectionCount && pos < bytes.size(); ++i) {
        const SectionRef section = ReadSectionAt(bytes, pos, static_cast<int>(i));
        if (i > 0 && section.type == layout::kPlaylistSectionType) {
            CollectTitles(bytes, section, playlistNames, ordinaryPlaylists);
        }
        pos = section.End();
    }
}

DbStatus ReadPlaylistNames(const QString& dbFile, QStringList& playlistNames,
                           QStringList& ordinaryPlaylists) {
    DbStatus status = CatchDbError([&] {
        const DbFileBytes bytes = DbFileBytes::Read(dbFile);
        ReadPlaylistNamesFrom(bytes.View(), playlistNames, ordinaryPlaylists);
    });
    if (!status) status.userMessageKey = kUnsupportedIpodMessage;
    return status;
}

DbStatus ReadPlaylistNames(const QString& dbFile, Catalogue& catalogue) {
    return ReadPlaylistNames(dbFile, catalogue.PlaylistNames, catalogue.OrdinaryPlaylists);
}

}  // namespace tldb

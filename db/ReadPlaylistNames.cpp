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

// Visits every playlist section after the first section, in file order. The
// first section is passed over whatever its type; every later playlist section
// refills the lists, so the last one wins (they list the same playlists in
// real files). False when there is none.
template <typename Visit>
bool ForEachNamesSection(ByteView bytes, Visit&& visit) {
    const DbHeaderRef header = ReadDbHeader(bytes);
    bool found = false;
    qint64 pos = header.headerSize;
    for (quint32 i = 0; i < header.sectionCount && pos < bytes.size(); ++i) {
        const SectionRef section = ReadSectionAt(bytes, pos, static_cast<int>(i));
        if (i > 0 && section.type == layout::kPlaylistSectionType) {
            visit(section);
            found = true;
        }
        pos = section.End();
    }
    return found;
}

}  // namespace

void ReadPlaylistNamesFrom(ByteView bytes, QStringList& playlistNames,
                           QStringList& ordinaryPlaylists) {
    ForEachNamesSection(bytes, [&](const SectionRef& section) {
        CollectTitles(bytes, section, playlistNames, ordinaryPlaylists);
    });
}

PlaylistTitles ReadPlaylistTitlesFrom(ByteView bytes) {
    PlaylistTitles titles;
    titles.sectionFound = ForEachNamesSection(bytes, [&](const SectionRef& section) {
        CollectTitles(bytes, section, titles.all, titles.ordinary);
    });
    return titles;
}

DbResult<PlaylistTitles> ReadPlaylistTitles(const QString& dbFile) {
    return CatchDbResult([&] { return ReadPlaylistTitlesFrom(DbFileBytes::Read(dbFile).View()); });
}

DbStatus ReadPlaylistNames(const QString& dbFile, QStringList& playlistNames,
                           QStringList& ordinaryPlaylists) {
    return CatchDbError([&] {
        const DbFileBytes bytes = DbFileBytes::Read(dbFile);
        ReadPlaylistNamesFrom(bytes.View(), playlistNames, ordinaryPlaylists);
    });
}

DbStatus ReadPlaylistNames(const QString& dbFile, Catalogue& catalogue) {
    return ReadPlaylistNames(dbFile, catalogue.PlaylistNames, catalogue.OrdinaryPlaylists);
}

}  // namespace tldb

#include "db/CatalogueReaders.h"
#include "db/ChunkTree.h"
#include "db/DbFileAccess.h"
#include "db/DbLayout.h"

namespace tldb {
namespace {

void CollectTitles(ByteView bytes, const SectionRef& section, const QString& untitledMaster,
                   PlaylistTitles& titles) {
    PlaylistWalk playlists = WalkPlaylists(bytes, section);
    titles.all.clear();
    titles.ordinary.clear();
    titles.master = QString();
    PlaylistRef playlist;
    while (playlists.Next(playlist)) {
        // A playlist listed under no title contributes no entry.
        const std::optional<QString> title = ListedPlaylistTitle(bytes, playlist, untitledMaster);
        if (!title) continue;
        titles.all.append(*title);
        if (playlist.IsOrdinary()) titles.ordinary.append(*title);
        if (playlist.masterFlag != 0 && titles.master.isNull()) titles.master = *title;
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

PlaylistTitles ReadPlaylistTitlesFrom(ByteView bytes, const QString& untitledMaster) {
    PlaylistTitles titles;
    titles.sectionFound = ForEachNamesSection(bytes, [&](const SectionRef& section) {
        CollectTitles(bytes, section, untitledMaster, titles);
    });
    return titles;
}

DbResult<PlaylistTitles> ReadPlaylistTitles(const QString& dbFile, const QString& untitledMaster) {
    return CatchDbResult(
        [&] { return ReadPlaylistTitlesFrom(DbFileBytes::Read(dbFile).View(), untitledMaster); });
}

}  // namespace tldb

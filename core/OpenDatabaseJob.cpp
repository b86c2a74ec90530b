#include "core/OpenDatabaseJob.h"

#include "core/UserMessages.h"
#include "db/CatalogueReaders.h"

namespace tlcore {

OpenDatabaseJob::OpenDatabaseJob(QString dbPath, QObject* parent)
    : Job(parent), dbPath_(std::move(dbPath)) {}

void OpenDatabaseJob::run(JobControl& control) {
    auto read = std::make_shared<tldb::Catalogue>();
    const tldb::DbStatus titles =
        tldb::ReadPlaylistNames(dbPath_, read->PlaylistNames, read->OrdinaryPlaylists);
    if (!titles.ok) {
        titlesUnreadable_ = true;
        throw JobFailure{titles.kind, titles.message, titles.offset, kUnsupportedIpodMessage};
    }
    if (!read->PlaylistNames.isEmpty() && !control.cancelled())
        ThrowIfFailed(
            tldb::ReadCatalogue(dbPath_, read->SongList, read->SongIds, read->FileTypeNames));
    catalogue_ = std::move(read);
}

}  // namespace tlcore

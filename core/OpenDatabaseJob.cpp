#include "core/OpenDatabaseJob.h"

#include "core/CatalogueReads.h"

namespace tlcore {

OpenDatabaseJob::OpenDatabaseJob(QString dbPath, QObject* parent)
    : Job(parent), dbPath_(std::move(dbPath)) {}

void OpenDatabaseJob::run(JobControl& control) {
    auto read = std::make_shared<tldb::Catalogue>();
    tldb::PlaylistTitles titles = ReadTitlesOrRefuse(dbPath_);
    read->PlaylistNames = std::move(titles.all);
    read->OrdinaryPlaylists = std::move(titles.ordinary);
    if (!read->PlaylistNames.isEmpty() && !control.cancelled()) ReadTracksInto(dbPath_, *read);
    catalogue_ = std::move(read);
}

bool OpenDatabaseJob::titlesUnreadable() const {
    return failure() && IsRefusedDatabase(*failure());
}

}  // namespace tlcore

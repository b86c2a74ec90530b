/*
 * Reads a chosen database into a new catalogue: the titles first, then the tracks when any titles
 * exist, then the writers' refusal, with each later step skipped once the job is cancelled.
 */
#include "core/OpenDatabaseJob.h"

#include "core/CatalogueReads.h"
#include "core/WriteRefusal.h"

namespace tlcore {

OpenDatabaseJob::OpenDatabaseJob(QString dbPath, QObject* parent)
    : Job(parent), dbPath_(std::move(dbPath)) {}

void OpenDatabaseJob::run(JobControl& control) {
    auto read = std::make_shared<tldb::Catalogue>();
    DatabaseFile file(dbPath_);
    SetTitles(*read, ReadTitlesOrRefuse(file));
    if (!read->PlaylistNames.isEmpty() && !control.cancelled()) ReadTracksInto(file, *read);
    if (!control.cancelled()) writeRefusal_ = DatabaseWriteRefusal(file);
    // Assigned last, so a throw above leaves catalogue_ empty.
    catalogue_ = std::move(read);
}

bool OpenDatabaseJob::titlesUnreadable() const {
    return failure() && IsRefusedDatabase(*failure());
}

}  // namespace tlcore

/*
 * Runs the playlist edits on the worker thread. Each title-changing job calls its subclass's
 * rewrite, which throws through ThrowIfFailed when the edit fails. After that, PlaylistTitlesJob
 * rereads the titles onto the catalogue it was given, or onto an empty one when it was given none.
 * AddToPlaylistJob writes its songs and keeps the edit's report, rereading nothing.
 */
#include "core/PlaylistJobs.h"

#include "core/CatalogueReads.h"
#include "edit/AppendNewPlaylist.h"
#include "edit/DeletePlaylist.h"
#include "edit/RenamePlaylist.h"

namespace tlcore {

PlaylistTitlesJob::PlaylistTitlesJob(QString dbPath, std::shared_ptr<const tldb::Catalogue> before,
                                     QObject* parent)
    : Job(parent), dbPath_(std::move(dbPath)), before_(std::move(before)) {}

// The titles are read again even when the rewrite found nothing to change:
// the tree then shows what the file holds.
void PlaylistTitlesJob::run(JobControl&) {
    rewrite(dbPath_);
    // A null before_ is read against an empty catalogue, so a job started without a catalogue
    // still gets one.
    after_ = RereadTitles(dbPath_, before_ ? *before_ : tldb::Catalogue());
}

NewPlaylistJob::NewPlaylistJob(QString dbPath, std::shared_ptr<const tldb::Catalogue> before,
                               QObject* parent)
    : PlaylistTitlesJob(std::move(dbPath), std::move(before), parent) {}

void NewPlaylistJob::rewrite(const QString& dbPath) {
    tledit::NewPlaylistResult result;
    ThrowIfFailed(tledit::AppendNewPlaylist(dbPath, result));
    // With no section written the name stays empty, which is how name() tells the caller that
    // nothing was written.
    if (result.sectionsWritten > 0) name_ = result.name;
}

RenamePlaylistJob::RenamePlaylistJob(QString dbPath, QString oldTitle, QString newTitle,
                                     std::shared_ptr<const tldb::Catalogue> before, QObject* parent)
    : PlaylistTitlesJob(std::move(dbPath), std::move(before), parent),
      oldTitle_(std::move(oldTitle)),
      newTitle_(std::move(newTitle)) {}

void RenamePlaylistJob::rewrite(const QString& dbPath) {
    // renamed_ is filled through the pointer; a count of zero still rereads the titles in run.
    ThrowIfFailed(tledit::RenamePlaylist(dbPath, oldTitle_, newTitle_, &renamed_));
}

DeletePlaylistJob::DeletePlaylistJob(QString dbPath, QString title,
                                     std::shared_ptr<const tldb::Catalogue> before, QObject* parent)
    : PlaylistTitlesJob(std::move(dbPath), std::move(before), parent), title_(std::move(title)) {}

void DeletePlaylistJob::rewrite(const QString& dbPath) {
    ThrowIfFailed(tledit::DeletePlaylist(dbPath, title_));
}

AddToPlaylistJob::AddToPlaylistJob(QString dbPath, QString title, QStringList trackIdTexts,
                                   QObject* parent)
    : Job(parent),
      dbPath_(std::move(dbPath)),
      title_(std::move(title)),
      trackIdTexts_(std::move(trackIdTexts)) {}

void AddToPlaylistJob::run(JobControl&) {
    // addition_ is filled through the pointer; neither titles nor tracks are read again.
    ThrowIfFailed(tledit::AddSongsToPlaylist(dbPath_, title_, trackIdTexts_, &addition_));
}

}  // namespace tlcore

#pragma once
#include "core/JobFailure.h"
#include "db/Catalogue.h"
#include "db/CatalogueReaders.h"

#include <QString>

#include <memory>

// The catalogue reads of the core's jobs, on their worker threads, over the
// engine's readers (which return what they read). Each throws the engine's
// error (tldb::DbError) or a JobFailure and then keeps nothing it read.
namespace tlcore {

// The playlist titles of `dbPath`, an untitled master playlist listed under the
// device's name. A file that is no database is refused with a JobFailure
// carrying the status text's key (kUnsupportedIpodMessage).
tldb::PlaylistTitles ReadTitlesOrRefuse(const QString& dbPath);
// Whether `failure` is that refusal (the titles, not the tracks, failed).
bool IsRefusedDatabase(const JobFailure& failure);

// Every track of `dbPath` into `catalogue`'s song lists.
void ReadTracksInto(const QString& dbPath, tldb::Catalogue& catalogue);

// The playlist lists of a catalogue: set from what was read, or kept from the
// catalogue before.
void SetTitles(tldb::Catalogue& catalogue, tldb::PlaylistTitles titles);
void CopyTitles(const tldb::Catalogue& from, tldb::Catalogue& to);

// The items of the playlist listed under `title` in `catalogue` (its master
// may be listed under the device's name).
tldb::PlaylistItems ReadItems(const QString& dbPath, const QString& title,
                              const tldb::Catalogue& catalogue);

// The re-reads a job makes at its end, after it has rewritten the database:
// what it hands back as Job::catalogueAfter.
// Every track again, under the titles `before` holds (adding, deleting and
// editing songs).
std::shared_ptr<const tldb::Catalogue> RereadTracks(const QString& dbPath,
                                                    const tldb::Catalogue& before);
// The playlist titles again, with the tracks `before` holds (creating,
// renaming and deleting playlists).
std::shared_ptr<const tldb::Catalogue> RereadTitles(const QString& dbPath,
                                                    const tldb::Catalogue& before);

}  // namespace tlcore

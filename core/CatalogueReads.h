#pragma once
#include "db/Catalogue.h"

#include <QString>

#include <memory>

// The re-reads a job makes at its end, on its worker thread, after it has
// rewritten the database: what it hands back as Job::catalogueAfter. Each
// throws the engine's error (tldb::DbError) and then keeps nothing it read.
namespace tlcore {

// Every track of `dbPath` again, under the titles `before` holds (adding,
// deleting and editing songs).
std::shared_ptr<const tldb::Catalogue> RereadTracks(const QString& dbPath,
                                                    const tldb::Catalogue& before);

// The playlist titles of `dbPath` again, with the tracks `before` holds
// (creating, renaming and deleting playlists).
std::shared_ptr<const tldb::Catalogue> RereadTitles(const QString& dbPath,
                                                    const tldb::Catalogue& before);

}  // namespace tlcore

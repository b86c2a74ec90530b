#pragma once
#include "core/JobFailure.h"
#include "db/Catalogue.h"
#include "db/CatalogueReaders.h"
#include "db/DbFileAccess.h"

#include <QString>

#include <memory>
#include <optional>

// The catalogue reads of the core's jobs, on their worker threads, over the
// engine's readers (which return what they read). Each throws the engine's
// error (tldb::DbError) or a JobFailure and then keeps nothing it read.
namespace tlcore {

// The database file as one job reads it: its bytes are read at the first read
// that needs them and serve every later one (titles, tracks, the writers'
// verdict), so a job reads the file once and sees one state of it.
class DatabaseFile {
public:
    explicit DatabaseFile(QString path) : path_(std::move(path)) {}
    const QString& path() const { return path_; }
    // Throws the engine's error when the file cannot be read.
    tldb::ByteView bytes();

private:
    QString path_;
    std::optional<tldb::DbFileBytes> bytes_;
};

// The playlist titles of the file, an untitled master playlist listed under
// the device's name. A file that is no database is refused with a JobFailure
// carrying the status text's key (kUnsupportedIpodMessage).
tldb::PlaylistTitles ReadTitlesOrRefuse(DatabaseFile& file);
// Whether `failure` is that refusal (the titles, not the tracks, failed).
bool IsRefusedDatabase(const JobFailure& failure);

// Every track of the file into `catalogue`'s song lists.
void ReadTracksInto(DatabaseFile& file, tldb::Catalogue& catalogue);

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

#pragma once
// Removing the music files of songs that have left the database. Callers run
// it only after the rewrite that removed the songs has been committed: a
// failed rewrite then leaves every song with its file.
//
// A location is a text of the database and is taken as untrusted: only a
// file that FindSongFileOnDevice finds inside the device's root is removed,
// and only in the device's music folder (iPod_Control/Music), where every
// song's file lives: a location naming the database, its backup or another
// file the device needs removes nothing. Neither does a location with "..",
// an absolute path, or a link leading out of the root or the music folder.
#include "db/DbError.h"
#include "edit/DeleteSongs.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tledit {

enum class SongFileKept {
    BadLocation,         // no path below the root ("..", absolute, empty steps ...)
    OutsideDevice,       // a link leads out of the device's root
    NotAFile,            // a folder, FIFO, device node ...
    OutsideMusicFolder,  // inside the device, but not a song's place
    RemovalFailed,       // the file system refused; `why` says why
};

struct SongFileNotDeleted {
    QString location;
    SongFileKept reason = SongFileKept::RemovalFailed;
    QString why;
};

struct SongFilesDeletion {
    int deleted = 0;
    int missing = 0;  // already gone: nothing to do
    std::vector<SongFileNotDeleted> notDeleted;
};

// Removes the file each of `locations` names below `deviceRoot`. A link
// inside the device is removed itself, never its target, which may be
// another song's file.
SongFilesDeletion DeleteSongFiles(const QString& deviceRoot, const QStringList& locations);

struct SongsAndFilesDeletion {
    SongDeletionSummary songs;
    SongFilesDeletion files;
};

// Deleting songs with their files: the songs leave the database as
// DeleteSelectedSongs has them leave; then, only once that rewrite is
// committed, the files of the tracks that left go too, except a file that a
// remaining track also names. `deviceRoot` empty: no file is touched.
tldb::DbStatus DeleteSongsAndFiles(const QString& dbFile, const QString& deviceRoot,
                                   const QStringList& deletionList, const SongDeletionView& view,
                                   SongsAndFilesDeletion* result = nullptr);

}  // namespace tledit

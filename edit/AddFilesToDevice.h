#pragma once
// Adding music files to the device: each file is copied into one music folder
// under a random four-letter name and entered in the database as a new track,
// with an item in the master playlist and in the target ordinary playlist.
//
//   AddBatch batch{deviceRoot, dbFile, files, ChooseMusicFolder(random), target};
//   AddBatchResult result = AddFilesToDevice(batch, {&progress});
//
// The database half is all or nothing per commit. A long batch commits in
// slices (a number of files or an interval, whichever comes first), so an
// interruption loses little. Files are copied without holding the device;
// each slice's commit takes the writer lock and adds its tracks to the newest
// database. A file's facts are read before it is copied, and a file in which
// no audio is found is not copied at all. A file enters the database only
// when it was copied whole; a file that could not be copied is reported and
// the batch goes on. When a commit fails or the batch is cancelled, the files
// copied for the tracks not committed are removed again, and each copy is
// recorded in a journal before it begins (CopyJournal.h), so even a killed
// batch leaves no music file the database does not name once the next writer
// has run.
//
// Runs on the caller's thread (a worker thread of the application), reports
// through AddProgress in kinds and file names, and holds no user-facing text. The caller re-reads
// the catalogue afterwards.
#include "db/DbError.h"
#include "edit/AddProgress.h"
#include "edit/FreeSpaceCheck.h"
#include "edit/RandomSource.h"
#include "media/MediaFacts.h"
#include "media/MediaKind.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

namespace tledit {

struct AddBatch {
    QString deviceRoot;      // the folder holding iPod_Control
    QString dbFile;          // its iPod_Control/iTunes/iTunesDB
    QStringList files;       // source files (KeepSupportedMusicFiles), in order
    QString folderName;      // "F00" to "F39" (ChooseMusicFolder)
    QString targetPlaylist;  // stored title of an ordinary playlist, or empty
};

struct AddEnvironment {
    AddProgress* progress = nullptr;  // none: nothing is reported
    RandomSource* random = nullptr;   // none: SystemRandomSource()
    FreeBytesProbe freeBytes = {};    // none: DriveFreeBytes
    // The file type text each new track stores, in the user's language
    // (tllang::FileTypeTexts). Required: a batch without it is refused.
    std::function<QString(tlmedia::MediaKind)> fileTypeText = {};
    // How each file's facts are read: bounded in time, so a file that keeps
    // its reader busy is refused as not playable and the batch goes on.
    tlmedia::MediaReading mediaReading = {};
    // Set (from any thread): the batch stops before its next file. The slices
    // committed so far stay; the files of the slice not committed yet are
    // removed from the device again (the cancel may come because the device is
    // going away, when a commit would be unsafe).
    const std::atomic<bool>* cancel = nullptr;
    // A slice is committed once it has been collecting for `commitInterval`
    // (an interruption loses about that much copying) or holds
    // `filesPerCommit` files. Each commit rewrites the whole database (tens of
    // megabytes for a large library, with its index), so slices are measured
    // in time rather than in a small number of files.
    int filesPerCommit = 1000;
    std::chrono::milliseconds commitInterval{10000};
};

struct AddedFile {
    QString source;
    AddOutcome outcome = AddOutcome::NotReached;
    quint32 trackId = 0;  // Added only
    QString location;     // ":iPod_Control:Music:F07:ABCD.mp3" (Added only)
    QString devicePath;   // the file on the device (Added only)
};

struct AddBatchResult {
    // Failed when the database could not be loaded or was refused (nothing was
    // copied then), has no track section, or a commit failed (the batch stopped
    // there).
    tldb::DbStatus status;
    bool cancelled = false;
    std::vector<AddedFile> files;  // one per file of the batch, in order
    int AddedCount() const;
};

AddBatchResult AddFilesToDevice(const AddBatch& batch, const AddEnvironment& environment = {});

}  // namespace tledit

#pragma once
// Copying songs from the device into a folder under names built from their
// tags. Names are given in song order before anything is copied: a name that
// an earlier song of the same run already has gets " (2)", " (3)" ..., so no
// song of a run replaces another's copy. A name that exists in the folder
// from before is replaced when `overwrite` is set and otherwise kept, the
// song skipped. Each copy is all or nothing (ExportFileCopy.h). Outcomes are
// kinds and values; the callers word them.
#include "edit/ExportFileName.h"
#include "edit/ExportSource.h"

#include <QString>

#include <atomic>
#include <vector>

namespace tledit {

struct ExportSong {
    ExportNameTexts texts;
    QString location;  // ":iPod_Control:Music:F01:ABCD.mp3"
};

struct ExportRequest {
    QString deviceRoot;    // the folder holding iPod_Control
    QString targetFolder;  // must exist
    ExportNameRule rule;
    bool overwrite = false;
    std::vector<ExportSong> songs;
};

enum class ExportOutcome { Copied, Replaced, SkippedExisting, Failed };

enum class ExportFailure {
    None,
    BadLocation,          // the location cannot name a file on the device
    SourceMissing,        // no such file on the device
    SourceOutsideDevice,  // a link leads out of the device
    SourceNotAFile,
    SourceUnreadable,
    TargetUnwritable,  // no file can be made in the folder (read-only, missing ...)
    WriteFailed,       // writing, syncing or renaming failed (a full disk ...)
};

struct ExportSongResult {
    int song = 0;  // index into ExportRequest::songs
    ExportOutcome outcome = ExportOutcome::Copied;
    ExportFailure failure = ExportFailure::None;
    int systemError = 0;  // errno where the system refused, else 0
    QString fileName;     // the name in the folder; empty when none was given
    qint64 bytes = 0;
};

// How many failures a summary keeps with their reasons (the rest are counted).
constexpr int kExportFailuresKept = 10;

struct ExportSummary {
    int copied = 0;  // Replaced included
    int skipped = 0;
    int failed = 0;
    bool cancelled = false;  // songs after the cancel are in no count
    qint64 bytesCopied = 0;
    std::vector<ExportSongResult> firstFailures;
};

// Told about the run as it goes, on the thread that runs it. Songs finish in
// order, but a song may start before the one before it has finished (its
// file syncs meanwhile).
class ExportObserver {
public:
    virtual ~ExportObserver() = default;
    // Before the first copy: the songs and the bytes of their files.
    virtual void Planned(int /*songCount*/, qint64 /*totalBytes*/) {}
    virtual void SongStarted(int /*song*/, const QString& /*fileName*/) {}
    // The bytes copied so far in the whole run.
    virtual void BytesCopied(qint64 /*bytesDone*/) {}
    virtual void SongFinished(const ExportSongResult& /*result*/) {}
};

// Copies the songs in order. `cancel` is read before each song and between
// the slices of a file; the song not yet reported finished then leaves
// nothing behind.
ExportSummary ExportSongs(const ExportRequest& request, ExportObserver* observer = nullptr,
                          const std::atomic<bool>* cancel = nullptr);

}  // namespace tledit

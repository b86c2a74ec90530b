#pragma once
#include "core/Job.h"
#include "db/Catalogue.h"
#include "edit/AddFilesToDevice.h"
#include "media/MediaKind.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>

namespace tlcore {

// Add Song(s), started through LibrarySession::Start: music files are copied
// onto the device and entered in its database (tledit::AddFilesToDevice) off
// the GUI thread, then the tracks are read again. The sources may be files
// and folders (a drop from a file manager): a folder stands for its music
// files, at any depth, in name order; files of other kinds are left out
// without a word.
//
// What the batch does is reported in kinds and file names, in the order it
// happens, for the window to word: planned (how many files), then per file
// either adding and copied, or refused (after adding when the copy failed),
// each file's end counted by filesDone; diskInfoChanged whenever the free
// space is about to be measured or has changed; batchEnded once no file is
// added any more. A user's stop (stop()) ends the batch before its next
// file or inside the current copy: what was committed stays, the copies not
// committed yet are removed, and the job finishes normally with the tracks
// read again. A cancel of the job itself (the device removed) stops it the
// same way and reports nothing more.
class AddSongsJob final : public Job {
    Q_OBJECT
public:
    struct Input {
        QString deviceRoot;
        QString dbPath;
        // Files and folders, in the order chosen or dropped.
        QStringList sources;
        QString folderName;      // "F00" to "F39", one for the whole batch
        QString targetPlaylist;  // stored title of an ordinary playlist, or empty
        // The file type text each new track stores, in the user's language,
        // looked up on the GUI thread before the job starts.
        QMap<tlmedia::MediaKind, QString> fileTypeTexts;
        // The catalogue shown now; its playlist titles stay, its tracks are read again.
        std::shared_ptr<const tldb::Catalogue> catalogue;
        // Test and benchmark knobs of the batch (time slices of commits).
        int filesPerCommit = tledit::AddEnvironment{}.filesPerCommit;
        std::chrono::milliseconds commitInterval = tledit::AddEnvironment{}.commitInterval;
        // The free space probe; empty: the device's real free space.
        tledit::FreeBytesProbe freeBytes;
    };

    explicit AddSongsJob(Input input, QObject* parent = nullptr);

    // The user's Cancel. Any thread.
    void stop() { stop_.store(true); }

    const Input& input() const { return input_; }
    // Once finished: what became of each file. Its status is the batch's
    // failure when a commit failed after an earlier slice had been committed
    // (the job then still finishes, so the committed tracks are shown); a
    // batch that committed nothing and failed ends the job with `failed`.
    const tledit::AddBatchResult& result() const { return result_; }
    std::shared_ptr<const tldb::Catalogue> catalogueAfter() const override { return catalogue_; }

signals:
    // The music files the sources stand for, before the first is added.
    void planned(int fileCount);
    // File `index` (0-based, of those planned; its name without folder) is
    // being copied onto the device.
    void adding(int index, const QString& fileName);
    // The file has been copied onto the device.
    void copied(const QString& fileName);
    // The file was refused: not enough space, not playable, or not copied.
    void refused(tledit::AddOutcome refusal, const QString& fileName);
    // `done` files of those planned have been added or refused.
    void filesDone(int done);
    // The device's free space has changed or is about to be measured.
    void diskInfoChanged();
    // No more file is added (the status line is cleared).
    void batchEnded();

protected:
    void run(JobControl& control) override;

private:
    Input input_;
    std::atomic<bool> stop_{false};
    tledit::AddBatchResult result_;
    std::shared_ptr<const tldb::Catalogue> catalogue_;
};

}  // namespace tlcore

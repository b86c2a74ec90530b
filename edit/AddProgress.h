#pragma once
// What adding songs tells its caller while it runs: kinds and file names, no
// texts (the caller words them, see language/AddSongTexts.h). The calls come
// from the thread that runs the batch; an interface carries them to its own
// thread. Every method has an empty
// default, so a caller overrides only what it shows.
#include <QString>

namespace tledit {

// What became of one file of a batch.
enum class AddOutcome {
    Added,           // copied and committed
    NotEnoughSpace,  // refused by the free space check; nothing written
    NotCopied,       // the copy failed; nothing left on the device
    Unsupported,     // no music file kind by its extension; skipped silently
    NotPlayable,     // its decoder finds no audio in it; nothing copied
    NotCommitted,    // copied, but its commit failed or the batch was cancelled; copy removed
    NotReached,      // the batch ended before this file
};

class AddProgress {
public:
    virtual ~AddProgress() = default;

    // A file (its name without the folder) is being added: the status line.
    virtual void Adding(const QString& fileName) { (void)fileName; }

    // The batch has ended: the status line is cleared.
    virtual void Finished() {}

    // A file has been copied onto the device: noted after the disk status
    // text once that is refreshed.
    virtual void Copied(const QString& fileName) { (void)fileName; }

    // A file was refused (NotEnoughSpace, NotPlayable or NotCopied): the user
    // is told.
    virtual void Refused(AddOutcome refusal, const QString& fileName) {
        (void)refusal;
        (void)fileName;
    }

    // The device's free space has changed or is about to be checked: refresh
    // the disk status text.
    virtual void DiskInfoChanged() {}
};

}  // namespace tledit

#pragma once
// What adding songs tells its caller while it runs. The engine knows no
// widgets: the window program implements this interface and carries each
// call to its interface thread (the calls come from the worker thread that
// runs the batch); the command-line tool prints. Every method has an empty
// default, so a caller overrides only what it shows.
#include <QString>

namespace tledit {

class AddProgress {
public:
    virtual ~AddProgress() = default;

    // The status text while a file is added (the window's TmpMsg):
    // AddingStatusText. An empty text clears it at the end of the batch.
    virtual void Status(const QString& text) { (void)text; }

    // A file has been copied onto the device: AddCompleteText, to be appended
    // to the disk status text (InfoMessage) after its refresh.
    virtual void Complete(const QString& text) { (void)text; }

    // A message for the user about one file (not enough space, cannot be
    // copied), which the window program shows in a message box.
    virtual void Message(const QString& text) { (void)text; }

    // The device's free space has changed or is about to be checked: refresh
    // the disk status text (iPodDiskInfo).
    virtual void DiskInfoChanged() {}
};

}  // namespace tledit

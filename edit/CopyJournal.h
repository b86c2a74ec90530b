#pragma once
// Music files are copied onto the device before the database names them, and
// without holding the device's writer lock (a batch copies for minutes). A
// process killed in between would leave files the database never names; the
// journal lets the next writer find and remove them.
//
// Each adding process keeps its own journal beside the database
// ("iTunesDB.tracklark-copies-XXXXXX"), locked (flock) for as long as it
// lives: a journal nobody holds belongs to a process that died. Each copy is
// recorded, and synced, before it begins; a commit or a discard forgets them.
#include "db/ByteView.h"

#include <QString>

namespace tledit {

class CopyJournal {
public:
    // Creates and locks a new journal beside `dbFile`. Throws DbError::Io.
    explicit CopyJournal(const QString& dbFile);
    // Removes the journal: its copies are committed or removed by then.
    ~CopyJournal();
    CopyJournal(const CopyJournal&) = delete;
    CopyJournal& operator=(const CopyJournal&) = delete;

    // Records a copy about to be made: its device location
    // (":iPod_Control:Music:F07:ABCD.mp3") and its path. Throws DbError::Io.
    void Record(const QString& location, const QString& devicePath);
    // The recorded copies are named by the database now, or removed.
    void Forget();

private:
    QString path_;
    int fd_ = -1;
};

// Under the device's writer lock, with `database` the database as loaded:
// for each journal beside `dbFile` whose process has gone, removes the files
// (and their half-written temporaries) it records that the database does not
// name, then the journal. Returns the number of music files removed.
int ClearAbandonedCopies(const QString& dbFile, tldb::ByteView database);

}  // namespace tledit

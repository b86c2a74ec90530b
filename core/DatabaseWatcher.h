#pragma once
#include "db/DbFileAccess.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace tlcore {

// Notices that the bound database file is no longer the one the catalogue
// was read from: another program (tracklark-db, a second window, another
// tool) committed to it. A commit replaces the file by a rename, which ends a
// watch on the file itself, so the folder holding it is watched as well and
// the file's watch is set again after each change. Changes come in bursts (a
// temporary file, the rename, the lock file), so they are gathered for a
// moment and then judged by the file's identity (device, inode, size,
// modification time) against the one last taken as known.
class DatabaseWatcher final : public QObject {
    Q_OBJECT
public:
    explicit DatabaseWatcher(QObject* parent = nullptr);

    // Watches `dbFile` (empty: nothing) and takes its present state as known.
    // The same path again changes nothing.
    void Watch(const QString& dbFile);
    // The file as it is now is what the catalogue shows (after a re-read, or
    // after the session's own commit).
    void TakeAsKnown();
    // Judges now instead of after the pause: emits `changed` when the file
    // differs from the known state.
    void CheckNow();
    // Judges after the pause, as after a change seen.
    void CheckSoon();

signals:
    // The file differs from the known state (emitted at each judgement until
    // TakeAsKnown).
    void changed();

private:
    void rearm();

    QFileSystemWatcher watcher_;
    QTimer pause_;
    QString dbFile_;
    std::optional<tldb::FileIdentity> known_;
};

}  // namespace tlcore

#include "core/DatabaseWatcher.h"

#include <QFileInfo>

namespace tlcore {

namespace {

// Long enough to take a commit's burst of events as one, short enough that
// the window follows a change at once.
constexpr int kGatherMs = 250;

}  // namespace

DatabaseWatcher::DatabaseWatcher(QObject* parent) : QObject(parent), watcher_(this), pause_(this) {
    pause_.setSingleShot(true);
    pause_.setInterval(kGatherMs);
    connect(&pause_, &QTimer::timeout, this, &DatabaseWatcher::CheckNow);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &DatabaseWatcher::CheckSoon);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &DatabaseWatcher::CheckSoon);
}

void DatabaseWatcher::Watch(const QString& dbFile) {
    if (dbFile == dbFile_) return;
    pause_.stop();
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    dbFile_ = dbFile;
    if (dbFile_.isEmpty()) return;
    watcher_.addPath(QFileInfo(dbFile_).absolutePath());
    rearm();
    TakeAsKnown();
}

void DatabaseWatcher::TakeAsKnown() {
    known_ = dbFile_.isEmpty() ? std::nullopt : tldb::IdentityOfFile(dbFile_);
}

void DatabaseWatcher::CheckNow() {
    pause_.stop();
    if (dbFile_.isEmpty()) return;
    rearm();
    if (tldb::IdentityOfFile(dbFile_) != known_) emit changed();
}

void DatabaseWatcher::CheckSoon() {
    pause_.start();
}

// A rename over the file ends its watch; the new file is watched again.
void DatabaseWatcher::rearm() {
    if (!watcher_.files().contains(dbFile_) && QFileInfo::exists(dbFile_))
        watcher_.addPath(dbFile_);
}

}  // namespace tlcore

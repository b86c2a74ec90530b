#include "edit/DeleteSongFiles.h"

#include <QFile>
#include <QFileInfo>

namespace tledit {
namespace {

// A file marked read-only (FAT's attribute shows as missing write bits) is
// made writable and tried once more.
bool RemoveFile(const QString& path, QString& why) {
    QFile file(path);
    if (file.remove()) return true;
    if (!QFileInfo(path).isSymLink() &&
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner |
                            QFileDevice::WriteUser) &&
        file.remove()) {
        return true;
    }
    why = file.errorString();
    return false;
}

}  // namespace

SongFilesDeletion DeleteSongFiles(const QString& deviceRoot, const QStringList& locations) {
    SongFilesDeletion result;
    SongFolderCache folders;
    for (const QString& location : locations) {
        const SongFileFound found = FindSongFileOnDevice(deviceRoot, location, &folders);
        switch (found.problem) {
            case SongFileProblem::Missing:
                ++result.missing;
                break;
            case SongFileProblem::None: {
                QString why;
                if (RemoveFile(found.path, why)) {
                    ++result.deleted;
                } else {
                    result.notDeleted.push_back({location, SongFileProblem::None, why});
                }
                break;
            }
            default:
                result.notDeleted.push_back({location, found.problem, QString()});
                break;
        }
    }
    return result;
}

tldb::DbStatus DeleteSongsAndFiles(const QString& dbFile, const QString& deviceRoot,
                                   const QStringList& deletionList, const SongDeletionView& view,
                                   SongsAndFilesDeletion* result) {
    SongsAndFilesDeletion done;
    const tldb::DbStatus status = DeleteSelectedSongs(dbFile, deletionList, view, &done.songs);
    if (status && !deviceRoot.isEmpty())
        done.files = DeleteSongFiles(deviceRoot, done.songs.freedLocations);
    if (result) *result = std::move(done);
    return status;
}

}  // namespace tledit

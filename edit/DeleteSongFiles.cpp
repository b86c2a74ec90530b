#include "edit/DeleteSongFiles.h"

#include "edit/DatabaseRewrite.h"
#include "edit/PlaylistSections.h"
#include "edit/WriterInputs.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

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

// The locations (each once) that no track of `bytes` names, letter case
// ignored as on the device: a file that a song staying in the library still
// plays must stay.
QStringList NamedByNoTrack(tldb::ByteView bytes, const QStringList& locations) {
    QSet<QString> removed;
    for (const QString& location : locations)
        removed.insert(location.toCaseFolded());
    QSet<QString> stillNamed;
    if (const auto trackSection = FindWriterSections(bytes).trackSection) {
        for (const tldb::TrackRef& track : tldb::ListTracks(bytes, *trackSection)) {
            const QString key = LocationOf(bytes, track).toCaseFolded();
            if (removed.contains(key)) stillNamed.insert(key);
        }
    }
    QStringList freed;
    for (const QString& location : locations) {
        const QString key = location.toCaseFolded();
        if (stillNamed.contains(key)) continue;
        stillNamed.insert(key);  // once
        freed.append(location);
    }
    return freed;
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
    const bool withFiles = !deviceRoot.isEmpty();
    std::vector<quint32> ids;
    SongsAndFilesDeletion done;
    QStringList freed;
    const tldb::DbStatus status = RewriteDatabase(
        dbFile,
        [&](tldb::DbEditBuffer& buffer) {
            done.songs = DeleteSongsIn(buffer, ids, view);
            // Read from the edited image, which is what gets committed.
            if (withFiles) freed = NamedByNoTrack(buffer.View(), done.songs.removedLocations);
            return done.songs.itemsRemoved > 0 || done.songs.tracksRemoved > 0;
        },
        [&] {
            for (const QString& text : deletionList)
                ids.push_back(ParseTrackIdText(text));
        });
    if (!status) done = SongsAndFilesDeletion();
    if (status && withFiles) done.files = DeleteSongFiles(deviceRoot, freed);
    if (result) *result = std::move(done);
    return status;
}

}  // namespace tledit

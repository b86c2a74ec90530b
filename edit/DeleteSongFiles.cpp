#include "edit/DeleteSongFiles.h"

#include "edit/DatabaseRewrite.h"
#include "edit/PlaylistSections.h"
#include "edit/SongFileOnDevice.h"
#include "edit/WriterInputs.h"
#include "platform/ProgramFolder.h"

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

SongFileKept KeptFor(SongFileProblem problem) {
    switch (problem) {
        case SongFileProblem::OutsideDevice:
            return SongFileKept::OutsideDevice;
        case SongFileProblem::NotAFile:
            return SongFileKept::NotAFile;
        default:
            return SongFileKept::BadLocation;
    }
}

// The device's music folder with links resolved, ending in '/'; empty when
// the device has none.
QString RealMusicFolder(const QString& deviceRoot) {
    const QString folder = QFileInfo(platform::ResolvePathIgnoringCase(
                                         deviceRoot, QStringLiteral("iPod_Control/Music")))
                               .canonicalFilePath();
    return folder.isEmpty() ? folder : folder + u'/';
}

bool IsInside(const QString& path, const QString& folder) {
    return !folder.isEmpty() && path.startsWith(folder);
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
    const QString musicFolder = RealMusicFolder(deviceRoot);
    for (const QString& location : locations) {
        const SongFileFound found = FindSongFileOnDevice(deviceRoot, location, &folders);
        if (found.problem == SongFileProblem::Missing) {
            ++result.missing;
            continue;
        }
        if (found.problem != SongFileProblem::None) {
            result.notDeleted.push_back({location, KeptFor(found.problem), QString()});
            continue;
        }
        // The entry removed (a link itself) and the file it stands for both
        // lie in the music folder.
        const QString entry = QFileInfo(QFileInfo(found.path).path()).canonicalFilePath() + u'/';
        if (!IsInside(found.realPath, musicFolder) || !IsInside(entry, musicFolder)) {
            result.notDeleted.push_back({location, SongFileKept::OutsideMusicFolder, QString()});
            continue;
        }
        QString why;
        if (RemoveFile(found.path, why)) {
            ++result.deleted;
        } else {
            result.notDeleted.push_back({location, SongFileKept::RemovalFailed, why});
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

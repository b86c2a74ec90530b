/*
 * Maps a song's colon-separated Location to a file below a device root. LocationSteps splits the
 * location and vets each step. FolderOf resolves the folder part case-insensitively, optionally
 * through a cache keyed by the lower-cased relative path. FindEntryIgnoringCase then finds the
 * last step in that folder, and the file's canonical path must lie under the canonical root and be
 * a regular file. Every failure gives empty paths and a single problem value.
 */
#include "edit/SongFileOnDevice.h"

#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace tledit {
namespace {

// Refuses any step that could climb out of the folder it is joined to, or name a path of its own.
bool IsSafeStep(const QString& step) {
    return !step.isEmpty() && step != u"." && step != u".." && !step.contains(u'/') &&
           !step.contains(u'\\') && !step.contains(QChar(0));
}

std::optional<QStringList> LocationSteps(const QString& location) {
    // mid(1) drops the leading colon, so ":A:B.mp3" gives the steps "A" and "B.mp3". A doubled or
    // trailing colon yields an empty step and is refused.
    if (!location.startsWith(u':')) return std::nullopt;
    const QStringList steps = location.mid(1).split(u':');
    for (const QString& step : steps) {
        if (!IsSafeStep(step)) return std::nullopt;
    }
    return steps;
}

QString FolderOf(const QString& deviceRoot, const QStringList& steps, SongFolderCache* folders) {
    const QString relative = steps.join(u'/');
    if (!folders) return platform::ResolvePathIgnoringCase(deviceRoot, relative);
    // Lower-cased so that "Music/F01" and "music/f01" share one entry. The resolved path is cached
    // even when it is empty.
    const QString key = relative.toLower();
    auto found = folders->constFind(key);
    if (found != folders->constEnd()) return *found;
    const QString path = platform::ResolvePathIgnoringCase(deviceRoot, relative);
    folders->insert(key, path);
    return path;
}

SongFileFound Problem(SongFileProblem problem) {
    return SongFileFound{.path = {}, .realPath = {}, .problem = problem};
}

}  // namespace

SongFileFound FindSongFileOnDevice(const QString& deviceRoot, const QString& location,
                                   SongFolderCache* folders) {
    const std::optional<QStringList> steps = LocationSteps(location);
    if (!steps) return Problem(SongFileProblem::BadLocation);
    const QString root = QFileInfo(deviceRoot).canonicalFilePath();
    if (deviceRoot.isEmpty() || root.isEmpty()) return Problem(SongFileProblem::Missing);
    // Every step but the last names the folder. For ":A.mp3" the list is empty and the relative
    // path joins to "".
    const QString folder = FolderOf(deviceRoot, steps->mid(0, steps->size() - 1), folders);
    const QString path = platform::FindEntryIgnoringCase(folder, steps->back());
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return Problem(SongFileProblem::Missing);
    // Links are followed only as far as they stay on the device.
    const QString real = info.canonicalFilePath();
    // The added slash stops a sibling such as "/media/dev2" from passing for the root
    // "/media/dev". A root that already ends in '/' is kept as it is.
    const QString inside = root.endsWith(u'/') ? root : root + u'/';
    if (!real.startsWith(inside)) return Problem(SongFileProblem::OutsideDevice);
    if (!QFileInfo(real).isFile()) return Problem(SongFileProblem::NotAFile);
    return SongFileFound{.path = path, .realPath = real, .problem = SongFileProblem::None};
}

QString SongFileOnDevice(const QString& deviceRoot, const QString& location) {
    return FindSongFileOnDevice(deviceRoot, location).path;
}

}  // namespace tledit

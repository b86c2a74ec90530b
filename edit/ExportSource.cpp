#include "edit/ExportSource.h"

#include <QFileInfo>

namespace tledit {

SongSourceResolver::SongSourceResolver(const QString& deviceRoot) : root_(deviceRoot) {}

SongSource SongSourceResolver::Resolve(const QString& location) {
    // Copying out has always taken a location without its leading ':' as
    // starting at the root too.
    const QString rooted = location.startsWith(u':') ? location : u':' + location;
    const SongFileFound found = FindSongFileOnDevice(root_, rooted, &folders_);
    SongSource source;
    source.deviceFileName = location.section(u':', -1);
    source.problem = found.problem;
    if (found.problem != SongFileProblem::None) return source;
    source.path = found.realPath;
    source.size = QFileInfo(found.realPath).size();
    return source;
}

}  // namespace tledit

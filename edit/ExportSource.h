#pragma once
// The music file on the device that a song being copied out names, with what
// the copy needs to know of it beforehand.
#include "edit/SongFileOnDevice.h"

#include <QString>

namespace tledit {

using SourceProblem = SongFileProblem;

struct SongSource {
    QString path;            // the real path of the file; empty unless problem is None
    QString deviceFileName;  // the location's last step ("ABCD.mp3"), also on failure
    qint64 size = 0;
    SourceProblem problem = SourceProblem::None;
};

// Resolves locations below one device root (see FindSongFileOnDevice),
// remembering the folders found across the batch.
class SongSourceResolver {
public:
    explicit SongSourceResolver(const QString& deviceRoot);
    SongSource Resolve(const QString& location);

private:
    QString root_;
    SongFolderCache folders_;
};

}  // namespace tledit

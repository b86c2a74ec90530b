#pragma once
// The music file on the device that a song's Location names. The location is
// a text of the database (":iPod_Control:Music:F01:ABCD.mp3"), so it is taken
// as untrusted: it must name a regular file inside the device's root.
#include <QHash>
#include <QString>

namespace tledit {

enum class SourceProblem {
    None,
    BadLocation,    // empty, or a step that is empty, ".", "..", or holds '/', '\' or NUL
    Missing,        // no such file on the device
    OutsideDevice,  // a link leads out of the device's root
    NotAFile,       // a folder, FIFO, device node ...
};

struct SongSource {
    QString path;            // the real path of the file; empty unless problem is None
    QString deviceFileName;  // the location's last step ("ABCD.mp3"), also on failure
    qint64 size = 0;
    SourceProblem problem = SourceProblem::None;
};

// Resolves locations below one device root. Each step is matched ignoring
// letter case, as device file systems keep names in any case; the folders
// found are remembered, so a batch of songs lists each folder at most once.
class SongSourceResolver {
public:
    explicit SongSourceResolver(const QString& deviceRoot);
    SongSource Resolve(const QString& location);

private:
    QString ResolveFolder(const QStringList& steps);

    QString root_;                     // as given
    QString canonicalRoot_;            // with links resolved, ending in '/'
    QHash<QString, QString> folders_;  // lower-cased folder steps -> path found
};

}  // namespace tledit

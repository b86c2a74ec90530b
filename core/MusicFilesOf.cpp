#include "core/MusicFilesOf.h"

#include "media/MediaKind.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tlcore {
namespace {

void AppendMusicFilesOfFolder(const QString& folder, const QCollator& order, QStringList& files) {
    QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    std::sort(entries.begin(), entries.end(), [&](const QFileInfo& a, const QFileInfo& b) {
        return order.compare(a.fileName(), b.fileName()) < 0;
    });
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            if (!entry.isSymLink()) AppendMusicFilesOfFolder(entry.filePath(), order, files);
        } else if (tlmedia::MediaKindOfFileName(entry.fileName())) {
            files << entry.filePath();
        }
    }
}

}  // namespace

QStringList MusicFilesOf(const QStringList& sources) {
    QCollator order;
    order.setCaseSensitivity(Qt::CaseInsensitive);
    order.setNumericMode(true);  // "Track 2" before "Track 10", as file managers list them
    QStringList files;
    for (const QString& source : sources) {
        const QFileInfo info(source);
        if (info.isDir()) {
            AppendMusicFilesOfFolder(info.filePath(), order, files);
        } else if (tlmedia::MediaKindOfFileName(info.fileName())) {
            files << source;
        }
    }
    return files;
}

}  // namespace tlcore

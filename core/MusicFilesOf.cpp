#include "core/MusicFilesOf.h"

#include "media/MediaKind.h"
#include "platform/FileNameBytes.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tlcore {
namespace {

// Listed by the platform, not by QDir: a name that is not UTF-8 stays one
// that opens its file.
void AppendMusicFilesOfFolder(const QString& folder, const QCollator& order, QStringList& files) {
    std::vector<platform::FolderEntry> entries = platform::ListFolder(folder);
    std::sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
        return order.compare(platform::DisplayFileName(a.name), platform::DisplayFileName(b.name)) <
               0;
    });
    for (const platform::FolderEntry& entry : entries) {
        const QString path = folder + u'/' + entry.name;
        if (entry.isFolder) {
            if (!entry.isLink) AppendMusicFilesOfFolder(path, order, files);
        } else if (tlmedia::MediaKindOfFileName(entry.name)) {
            files << path;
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
        if (platform::IsFolder(source)) {
            AppendMusicFilesOfFolder(QDir::cleanPath(source), order, files);
        } else if (tlmedia::MediaKindOfFileName(QFileInfo(source).fileName())) {
            files << source;
        }
    }
    return files;
}

}  // namespace tlcore

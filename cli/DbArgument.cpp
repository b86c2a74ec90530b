#include "cli/DbArgument.h"

#include <QDir>
#include <QFileInfo>

namespace tlcli {

QString FindEntryIgnoringCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (dir.exists(name)) return dir.filePath(name);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    return {};
}

// iPod_Control/iTunes/iTunesDB below `root`, each step ignoring case; empty
// when a step is missing.
static QString DbFileBelowRoot(const QString& root) {
    QString path = root;
    for (const char* step : {"iPod_Control", "iTunes", "iTunesDB"}) {
        path = FindEntryIgnoringCase(path, QString::fromLatin1(step));
        if (path.isEmpty()) return {};
    }
    return path;
}

static QString DeviceRootOfDbFile(const QFileInfo& file) {
    const QDir itunes = file.absoluteDir();
    QDir control = itunes;
    if (!control.cdUp()) return {};
    QDir root = control;
    if (!root.cdUp()) return {};
    const bool inItunes =
        itunes.dirName().compare(QStringLiteral("iTunes"), Qt::CaseInsensitive) == 0;
    const bool inControl =
        control.dirName().compare(QStringLiteral("iPod_Control"), Qt::CaseInsensitive) == 0;
    return inItunes && inControl ? root.absolutePath() : QString();
}

ResolvedDb ResolveDbArgument(const QString& argument) {
    ResolvedDb resolved;
    const QFileInfo info(argument);
    if (!info.exists()) {
        resolved.error = QStringLiteral("%1: no such file or folder").arg(argument);
    } else if (info.isDir()) {
        resolved.dbFile = DbFileBelowRoot(info.absoluteFilePath());
        resolved.deviceRoot = info.absoluteFilePath();
        if (resolved.dbFile.isEmpty()) {
            resolved.error =
                QStringLiteral("%1: no iPod_Control/iTunes/iTunesDB in this folder").arg(argument);
        }
    } else {
        resolved.dbFile = info.absoluteFilePath();
        resolved.deviceRoot = DeviceRootOfDbFile(info);
    }
    return resolved;
}

}  // namespace tlcli

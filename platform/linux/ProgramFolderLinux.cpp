/*
 * Finds the running executable's folder once and allows an override, which is read and written
 * under a mutex. Also resolves relative paths one part at a time, ignoring case. Folders returned
 * by ProgramFolder end in '/'.
 */
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace platform {
namespace {

QMutex overrideMutex;
QString overriddenFolder;

QString withTrailingSeparator(QString folder) {
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

// /proc/self/exe names the executable even when it was started through a
// symbolic link or from another working folder.
QString executableFolder() {
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    const QString target = exe.symLinkTarget();
    // With no readable link target, the current working folder is used instead.
    if (target.isEmpty()) return withTrailingSeparator(QDir::currentPath());
    return withTrailingSeparator(QFileInfo(target).absolutePath());
}

}  // namespace

QString ProgramFolder() {
    {
        QMutexLocker lock(&overrideMutex);
        if (!overriddenFolder.isEmpty()) return overriddenFolder;
    }
    // Computed on the first call made without an override, then reused for all later calls.
    static const QString real = executableFolder();
    return real;
}

void OverrideProgramFolder(const QString& folder) {
    QMutexLocker lock(&overrideMutex);
    // An empty folder clears the override, so ProgramFolder goes back to the real folder.
    overriddenFolder = folder.isEmpty() ? QString() : withTrailingSeparator(folder);
}

QString FindEntryIgnoringCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (name.isEmpty() || !dir.exists()) return {};
    const QString prefix = withTrailingSeparator(folder);
    // The name as typed is tried first, so an exact match wins over entries that differ only in
    // case.
    if (QFileInfo::exists(prefix + name)) return prefix + name;
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        // When several entries differ only in case, the first in name order wins.
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return prefix + entry;
    }
    return {};
}

QString ResolvePathIgnoringCase(const QString& root, const QString& relative) {
    QString current = root;
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString found = FindEntryIgnoringCase(current, part);
        // A part that is not found is appended as given. Every later part then fails the existence
        // check and is appended as given too.
        current = found.isEmpty() ? withTrailingSeparator(current) + part : found;
    }
    if (relative.endsWith(u'/')) current = withTrailingSeparator(current);
    return current;
}

}  // namespace platform

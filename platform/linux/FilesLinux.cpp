/*
 * Linux file helpers: the temporary folder with a trailing '/', and a copy through
 * CopyFileAtomically.
 */
#include "platform/Files.h"

#include "platform/AtomicReplace.h"

#include <QDir>

namespace platform {

QString TempDir() {
    QString folder = QDir::tempPath();
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

bool CopyFileTo(const QString& source, const QString& target, bool failIfExists) {
    ReplaceOptions options;
    options.keepExisting = failIfExists;
    // CopyFileTo returns true only when CopyFileAtomically's result converts to false.
    return !CopyFileAtomically(source, target, options);
}

}  // namespace platform

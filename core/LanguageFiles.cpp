/*
 * Lists the language folder's .lng files with the caption read from each, and splits file names at
 * their last dot.
 */
#include "core/LanguageFiles.h"

#include "language/ProfileFile.h"

#include <QDir>
#include <QDirIterator>

namespace tlcore {

QList<LanguageFileEntry> ListLanguageFiles(const QString& folder) {
    QList<LanguageFileEntry> entries;
    // Hidden files count too; folders are left out and not descended into.
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // A name with no dot, or with another ending such as "a.lng.bak", is skipped.
        if (dot < 0 || name.mid(dot) != QLatin1String(".lng")) continue;
        entries.append({name, tllang::profile::ReadString(it.filePath(), QStringLiteral("Strings"),
                                                          QStringLiteral("LanguageType"))});
    }
    return entries;
}

bool IsDefaultCaption(const QString& caption) {
    QString plain = caption;
    plain.remove(QLatin1Char('&'));
    return plain.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0;
}

QString LanguageNameOfFile(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Example: "a.b.lng" gives "a.b"; a name with no dot comes back whole.
    return dot < 0 ? fileName : fileName.left(dot);
}

}  // namespace tlcore

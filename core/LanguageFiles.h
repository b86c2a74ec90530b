#pragma once
#include <QList>
#include <QString>

namespace tlcore {

// One language file of the language folder, as the "Language" submenu lists it.
struct LanguageFileEntry {
    QString fileName;  // with extension, without folder
    QString caption;   // its "LanguageType" text
};

// The language files of `folder` in the order the file system lists them.
// Only files whose extension (from the last ".") is exactly ".lng" count: the
// comparison is case-sensitive, so "Sample.LNG" is left out.
QList<LanguageFileEntry> ListLanguageFiles(const QString& folder);

// Whether a menu caption reads "Default", ignoring case and "&" marks.
bool IsDefaultCaption(const QString& caption);

// The language name of a file name: the text before its last ".".
QString LanguageNameOfFile(const QString& fileName);

}  // namespace tlcore

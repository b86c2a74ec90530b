/*
 * Draws random four-letter names that end in the source's lower-cased extension. Each is checked
 * against a case-insensitive set of a folder's entries, read once and extended through Add as
 * files are placed.
 */
#include "edit/DeviceFileName.h"

#include <QDir>
#include <QFileInfo>

namespace tledit {

QString RandomDeviceFileName(RandomSource& random, const QString& sourceFileName) {
    QString name;
    for (int i = 0; i < 4; ++i)
        name += QChar(u'A' + random.Below(26));
    const QString suffix = QFileInfo(sourceFileName).suffix();
    // QFileInfo::suffix takes the text after the last dot, so "a.b.MP3" gives ".mp3", and a source
    // without a dot gets no extension.
    if (!suffix.isEmpty()) name += u'.' + suffix.toLower();
    return name;
}

DeviceFolderNames::DeviceFolderNames(const QString& folderPath) {
    // Hidden and system entries are listed too, so a drawn name can never collide with them.
    const QStringList entries =
        QDir(folderPath)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        lowerCaseNames_.insert(entry.toLower());
}

bool DeviceFolderNames::Contains(const QString& name) const {
    return lowerCaseNames_.contains(name.toLower());
}

void DeviceFolderNames::Add(const QString& name) {
    lowerCaseNames_.insert(name.toLower());
}

std::optional<QString> ChooseDeviceFileName(RandomSource& random, const QString& sourceFileName,
                                            const DeviceFolderNames& taken) {
    for (int draw = 0; draw < kMaxDeviceNameDraws; ++draw) {
        QString name = RandomDeviceFileName(random, sourceFileName);
        // The name is not added to `taken`; the caller calls Add once the file is placed.
        if (!taken.Contains(name)) return name;
    }
    return std::nullopt;
}

}  // namespace tledit

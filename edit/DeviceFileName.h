#pragma once
// Names of music files on the device: four capital letters A to Z chosen at
// random, then the source file's extension in lower case ("QWER.mp3"). A name
// is drawn again until the folder holds no entry of that name; the names are
// compared ignoring letter case because the device's file system does.
#include "edit/RandomSource.h"

#include <QSet>
#include <QString>

#include <optional>

namespace tledit {

// Four random letters + the lower-cased extension of `sourceFileName`, dot
// included; no extension when the source has none.
QString RandomDeviceFileName(RandomSource& random, const QString& sourceFileName);

// The names a music folder holds, read once per batch and kept up to date as
// the batch places files, so a draw needs no directory listing.
class DeviceFolderNames {
public:
    explicit DeviceFolderNames(const QString& folderPath);
    bool Contains(const QString& name) const;
    void Add(const QString& name);

private:
    QSet<QString> lowerCaseNames_;
};

// 26^4 names fill a folder only after a very long time; the draws stop there
// rather than loop forever on a full folder.
constexpr int kMaxDeviceNameDraws = 100000;

// A name that `taken` does not hold (it is not added); none when every draw
// up to kMaxDeviceNameDraws met a taken name.
std::optional<QString> ChooseDeviceFileName(RandomSource& random, const QString& sourceFileName,
                                            const DeviceFolderNames& taken);

}  // namespace tledit

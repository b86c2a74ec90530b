#pragma once
// What a benchmark of the main window sets up before it starts the window:
// the language folder the window refuses to start without, and one device
// folder holding a library, offered as the only removable volume.
#include "platform/ProgramFolder.h"
#include "platform/volumes/Volume.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace benchsupport {

class OneVolume final : public platform::VolumeSource {
public:
    explicit OneVolume(QString root) : root_(std::move(root)) {}
    QList<platform::Volume> Volumes() const override { return {{root_, true}}; }

private:
    QString root_;
};

inline bool WriteBenchFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Makes `folder` the program folder, with a language file, and a device
// folder "ipod" in it holding `database` (and its backup copy when asked, as
// after the window's first start). The device root, or empty on failure.
inline QString PrepareWindowDevice(const QString& folder, const QByteArray& database,
                                   bool withBackup) {
    QDir().mkpath(folder + "/Lang");
    if (!WriteBenchFile(folder + "/Lang/Bench.lng", "[Strings]\nLanguageType=Bench\n")) return {};
    platform::OverrideProgramFolder(folder + '/');
    const QString root = folder + "/ipod";
    QDir().mkpath(root + "/iPod_Control/iTunes");
    const QString dbFile = root + "/iPod_Control/iTunes/iTunesDB";
    if (!WriteBenchFile(dbFile, database)) return {};
    if (withBackup && !QFile::copy(dbFile, dbFile + ".bak")) return {};
    return root;
}

}  // namespace benchsupport

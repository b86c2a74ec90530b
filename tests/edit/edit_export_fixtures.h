#pragma once
// Fixtures of the copy-out tests: a device folder holding music files made
// from a few bytes, and an empty folder to copy into.
#include "edit/ExportSongs.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace exporttest {

class DeviceAndFolder {
public:
    DeviceAndFolder() { QDir().mkpath(Target()); }

    QString Root() const { return device_.path(); }
    QString Target() const { return target_.path() + QStringLiteral("/out"); }
    // Everything beside the target folder, to prove nothing lands outside it.
    QStringList BesideTarget() const {
        return QDir(target_.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // Writes ROOT/<relativePath> and returns its location (":a:b:c").
    QString AddFile(const QString& relativePath, const QByteArray& bytes) {
        const QString path = device_.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
        return u':' + QString(relativePath).replace(u'/', u':');
    }
    QString AddSong(const QString& deviceName, const QByteArray& bytes) {
        return AddFile(QStringLiteral("iPod_Control/Music/F01/") + deviceName, bytes);
    }

    // The entries of the target folder, hidden ones (temporary copies) included.
    QStringList TargetEntries() const {
        return QDir(Target()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                        QDir::Name);
    }
    QByteArray TargetBytes(const QString& name) const {
        QFile file(QDir(Target()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void WriteTarget(const QString& name, const QByteArray& bytes) const {
        QFile file(QDir(Target()).filePath(name));
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }

    tledit::ExportRequest Request(bool overwrite = false) const {
        tledit::ExportRequest request;
        request.deviceRoot = Root();
        request.targetFolder = Target();
        request.overwrite = overwrite;
        request.rule.parts = {tledit::NamePart::Title, tledit::NamePart::None,
                              tledit::NamePart::None};
        return request;
    }

private:
    QTemporaryDir device_;
    QTemporaryDir target_;
};

inline tledit::ExportSong Song(const QString& title, const QString& location) {
    return {{title, QStringLiteral("Album"), QStringLiteral("Artist")}, location};
}

}  // namespace exporttest

#pragma once
// What the core's job tests share: one folder offered as the only removable
// volume, and files written for a test, their folders made first.
#include "platform/volumes/Volume.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

namespace coretest {

struct OneVolume final : platform::VolumeSource {
    explicit OneVolume(QString root) : root_(std::move(root)) {}
    QList<platform::Volume> Volumes() const override { return {{root_, true}}; }
    QString root_;
};

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace coretest

#pragma once
// Small files and folders for the device tests, built in code.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

namespace devicetest {

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The file's bytes; a null array when it does not exist.
inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

inline QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

// A device at `root` whose iTunes folder is spelt `iTunesFolder` and holds the
// database `dbName` with `dbBytes` (no database when `dbName` is empty).
inline void MakeDevice(const QString& root, const QString& iTunesFolder = "iPod_Control/iTunes",
                       const QString& dbName = "iTunesDB",
                       const QByteArray& dbBytes = QByteArray("mhbd-database")) {
    ASSERT_TRUE(QDir().mkpath(root + '/' + iTunesFolder));
    if (!dbName.isEmpty()) WriteFile(root + '/' + iTunesFolder + '/' + dbName, dbBytes);
}

// Signals and timers need an application object; one lives for the whole run.
inline void EnsureCoreApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "device_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

}  // namespace devicetest

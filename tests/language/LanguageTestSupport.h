/*
 * Gives each test its own temporary directory as the program folder and fixes the system language
 * id to 9/1, and undoes both overrides in TearDown. The helpers build paths relative to that
 * folder and create folders and write or read files there.
 */
#pragma once
#include "platform/ProgramFolder.h"
#include "platform/SystemLanguage.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A program folder of its own for one test, with a fixed system language.
class ProgramFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        platform::OverrideProgramFolder(dir_.path());
        platform::OverrideSystemLanguageId(platform::LanguageId{9, 1});
    }
    void TearDown() override {
        // An empty path and nullopt clear the overrides, so later tests do not inherit this folder
        // or language.
        platform::OverrideProgramFolder(QString());
        platform::OverrideSystemLanguageId(std::nullopt);
    }

    QString programFolder() const { return dir_.path() + u'/'; }

    void makeFolder(const QString& relative) {
        ASSERT_TRUE(QDir().mkpath(programFolder() + relative));
    }

    void writeFile(const QString& relative, const QByteArray& bytes) {
        QFile file(programFolder() + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray readFile(const QString& relative) const {
        QFile file(programFolder() + relative);
        // The "<missing>" sentinel makes a comparison against expected bytes fail visibly, instead
        // of matching an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private:
    QTemporaryDir dir_;
};

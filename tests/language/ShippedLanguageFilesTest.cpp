/*
 * Checks the .lng files in the source language folder named by TRACKLARK_LANG_SOURCE_DIR. English
 * and simplified Chinese must be present, and each file must give non-blank text for every key in
 * the list at TRACKLARK_REQUIRED_KEYS. The two capacity values must format through
 * FormatTwoFloats, and the English file must map misspelled keys to corrected text.
 */
#include "language/FormatPattern.h"
#include "language/ProfileFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tllang;

namespace {

QStringList requiredKeys() {
    QFile file(QStringLiteral(TRACKLARK_REQUIRED_KEYS));
    // An unreadable key list gives an empty list, which the size check in
    // EveryFileGivesEveryKeyAText reports.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList keys;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // Empty lines and lines that begin with '#' are not keys.
        if (!line.isEmpty() && !line.startsWith(u'#')) keys.append(line);
    }
    return keys;
}

QStringList shippedFiles() {
    const QDir folder(QStringLiteral(TRACKLARK_LANG_SOURCE_DIR));
    QStringList files;
    for (const QString& name : folder.entryList({QStringLiteral("*.lng")}, QDir::Files))
        files.append(folder.filePath(name));
    return files;
}

// The value found the way Translate finds it: first key equal ignoring case.
QString lookUp(const std::vector<profile::KeyValue>& entries, const QString& key) {
    for (const auto& [entryKey, value] : entries) {
        if (entryKey.compare(key, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

}  // namespace

TEST(ShippedLanguageFiles, EnglishAndSimplifiedChineseAreShipped) {
    const QStringList files = shippedFiles();
    QStringList names;
    for (const QString& file : files)
        names.append(QFileInfo(file).fileName());
    EXPECT_TRUE(names.contains(QStringLiteral("ENGLISH.lng")));
    EXPECT_TRUE(names.contains(QStringLiteral("CHINESE_SIMPLIFIED.lng")));
}

TEST(ShippedLanguageFiles, EveryFileGivesEveryKeyAText) {
    const QStringList keys = requiredKeys();
    ASSERT_GT(keys.size(), 50) << "the key list was not found";
    for (const QString& file : shippedFiles()) {
        const auto entries = profile::ReadSection(file, QStringLiteral("strings"));
        for (const QString& key : keys) {
            EXPECT_FALSE(lookUp(entries, key).trimmed().isEmpty())
                << QFileInfo(file).fileName().toStdString() << ": " << key.toStdString();
        }
    }
}

TEST(ShippedLanguageFiles, CapacityPatternsFormatTwoNumbers) {
    // The first key keeps its "%.2 fGB" spelling, which FormatTwoFloats would refuse; only the
    // translated value has to be a valid pattern.
    const QString keys[] = {QStringLiteral("Capacity: %.2 fGB Free: %.2f GB"),
                            QStringLiteral("Capacity: %.2f MB Free: %.2f MB")};
    for (const QString& file : shippedFiles()) {
        const auto entries = profile::ReadSection(file, QStringLiteral("strings"));
        for (const QString& key : keys) {
            // In the C locale, 29.8 with "%.2f" prints as "29.80", which is the text searched for
            // below.
            const auto text = FormatTwoFloats(lookUp(entries, key), 29.8, 1.25, QLocale::c());
            ASSERT_TRUE(text.has_value()) << file.toStdString() << ": " << key.toStdString();
            EXPECT_TRUE(text->contains(QStringLiteral("29.80")) &&
                        text->contains(QStringLiteral("1.25")))
                << text->toStdString();
        }
    }
}

TEST(ShippedLanguageFiles, EnglishCorrectsTheMisspelledKeys) {
    const auto entries = profile::ReadSection(
        QStringLiteral(TRACKLARK_LANG_SOURCE_DIR "/ENGLISH.lng"), QStringLiteral("strings"));
    // The keys keep their misspellings, while the English values give the corrected words.
    EXPECT_EQ(lookUp(entries, QStringLiteral("Ablum")), QStringLiteral("Album"));
    EXPECT_EQ(lookUp(entries, QStringLiteral("Backup Faile!")), QStringLiteral("Backup failed!"));
    EXPECT_EQ(lookUp(entries, QStringLiteral("Restore Faile!")), QStringLiteral("Restore failed!"));
    EXPECT_EQ(lookUp(entries, QStringLiteral("LanguageType")), QStringLiteral("English"));
}

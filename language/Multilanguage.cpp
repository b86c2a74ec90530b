#include "language/Multilanguage.h"

#include "language/LanguageNames.h"
#include "language/ProfileFile.h"
#include "platform/ProgramFolder.h"
#include "platform/SystemLanguage.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

namespace tllang {

namespace {

// Worker threads translate while the main thread may load another language:
// readers take a reference to the current table under the lock and search it
// afterwards; a reload only swaps the pointer, so a table in use stays alive.
QMutex tableMutex;
std::shared_ptr<const LanguageTable> activeTable = std::make_shared<const LanguageTable>();

void ensureLanguageFolder() {
    const QString folder = LanguageFolder();
    if (!QDir(folder).exists()) QDir().mkpath(folder);
}

QString derivedLanguageName() {
    return LanguageNameForId(SystemPrimaryLanguage(), SystemSubLanguage());
}

// "Lang.ini" from scratch: the two lines and nothing else.
void rewriteSettings(const QString& name) {
    if (!QDir(LanguageFolder()).exists()) return;
    QSaveFile file(LanguageSettingsPath());
    if (!file.open(QIODevice::WriteOnly)) return;
    const QByteArray bytes = "[Default]\r\nLanguage=" + name.toUtf8() + "\r\n";
    if (file.write(bytes) == bytes.size()) file.commit();
}

}  // namespace

QString LanguageFolder() {
    return platform::ResolvePathIgnoringCase(platform::ProgramFolder(), QStringLiteral("Lang/"));
}

QString LanguageSettingsPath() {
    return platform::ResolvePathIgnoringCase(LanguageFolder(), QStringLiteral("Lang.ini"));
}

QString GetLanguageName() {
    ensureLanguageFolder();
    const QString stored = profile::ReadString(LanguageSettingsPath(), QStringLiteral("Default"),
                                               QStringLiteral("Language"));
    if (!stored.isEmpty()) return stored;
    const QString name = derivedLanguageName();
    rewriteSettings(name);
    return name;
}

QString LanguageFilePath() {
    return platform::ResolvePathIgnoringCase(LanguageFolder(),
                                             GetLanguageName() + QStringLiteral(".lng"));
}

void LoadLanguage() {
    auto table = std::make_shared<const LanguageTable>(
        profile::ReadSection(LanguageFilePath(), QStringLiteral("strings")));
    QMutexLocker lock(&tableMutex);
    activeTable = std::move(table);
}

std::shared_ptr<const LanguageTable> CurrentLanguageTable() {
    QMutexLocker lock(&tableMutex);
    return activeTable;
}

QString Translate(const QString& key) {
    const auto table = CurrentLanguageTable();
    for (const auto& [entryKey, value] : *table) {
        if (entryKey.compare(key, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

int SystemPrimaryLanguage() {
    return platform::SystemDefaultLanguageId().primary;
}

int SystemSubLanguage() {
    return platform::SystemDefaultLanguageId().sub;
}

}  // namespace tllang

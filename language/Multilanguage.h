#pragma once
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace tllang {

// The interface language: every caption, status text and message is looked up
// by its English text (the key) in the active language file, the section
// "strings" of "Lang/<name>.lng" beside the program. The chosen name lives in
// "Lang/Lang.ini", section "Default", key "Language".

// The language folder, program folder + "Lang/", found ignoring letter case
// ("lang" and "Lang" are the same folder). Ends in '/'.
QString LanguageFolder();

// Path of "Lang.ini" in the language folder (found ignoring letter case).
QString LanguageSettingsPath();

// The stored language name, or, when none is stored, the name derived from
// the system language, which is then written to "Lang.ini" (the file is
// rewritten as exactly "[Default]" and "Language=<name>", CR LF ended).
// Creates the language folder when it is missing.
QString GetLanguageName();

// Language folder + GetLanguageName() + ".lng", the file found ignoring case.
QString LanguageFilePath();

// Reads the section "strings" of LanguageFilePath() from disk and makes it
// the active table; a missing file gives an empty table. Main thread only.
void LoadLanguage();

// The text shown for `key`: the value of the first entry of the active table
// whose key equals `key` ignoring case; an empty text when there is none
// (never the key itself). Safe from any thread, also during LoadLanguage.
QString Translate(const QString& key);

// The entries of the active table (key, value) in file order. The table is
// immutable; a later LoadLanguage replaces it without touching this one.
using LanguageTable = std::vector<std::pair<QString, QString>>;
std::shared_ptr<const LanguageTable> CurrentLanguageTable();

// The parts of the system's default language id.
int SystemPrimaryLanguage();
int SystemSubLanguage();

}  // namespace tllang

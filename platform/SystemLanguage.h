#pragma once
#include <QString>
#include <optional>

namespace platform {

// A Windows language id split in its two parts: the primary language (low 10
// bits of LANGID) and the sublanguage (the rest).
struct LanguageId {
    int primary = 9;
    int sub = 1;
    friend bool operator==(const LanguageId&, const LanguageId&) = default;
};

// The id for a POSIX locale name such as "zh_CN.UTF-8" or "en_GB@euro".
// "C", "POSIX", empty and unknown names give English (United States), 9/1.
LanguageId LanguageIdFromLocaleName(const QString& localeName);

// The user's default language id, from LC_ALL, then LC_MESSAGES, then LANG.
LanguageId SystemDefaultLanguageId();

// Tests fix the answer of SystemDefaultLanguageId; std::nullopt restores it.
void OverrideSystemLanguageId(std::optional<LanguageId> id);

}  // namespace platform

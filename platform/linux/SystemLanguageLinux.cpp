/*
 * Maps a POSIX locale name to a LanguageId of primary and sublanguage numbers using two fixed
 * tables, with English (9, 1) for anything unmapped. SystemDefaultLanguageId returns the override
 * if one is set. Otherwise it uses the first non-empty of LC_ALL, LC_MESSAGES and LANG. A mutex
 * guards the override so it can be set and read from different threads.
 */
#include "platform/SystemLanguage.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

#include <array>

namespace platform {
namespace {

struct CodeToId {
    const char* code;
    int primary;
};

// ISO 639 language codes and the Windows primary language ids they map to.
constexpr std::array<CodeToId, 53> primaryLanguages{{
    {"ar", 1},  {"bg", 2},  {"ca", 3},  {"zh", 4},  {"cs", 5},  {"da", 6},  {"de", 7},  {"el", 8},
    {"en", 9},  {"es", 10}, {"fi", 11}, {"fr", 12}, {"he", 13}, {"iw", 13}, {"hu", 14}, {"is", 15},
    {"it", 16}, {"ja", 17}, {"ko", 18}, {"nl", 19}, {"no", 20}, {"nb", 20}, {"nn", 20}, {"pl", 21},
    {"pt", 22}, {"rm", 23}, {"ro", 24}, {"ru", 25}, {"hr", 26}, {"sr", 26}, {"bs", 26}, {"sk", 27},
    {"sq", 28}, {"sv", 29}, {"th", 30}, {"tr", 31}, {"ur", 32}, {"id", 33}, {"in", 33}, {"uk", 34},
    {"be", 35}, {"sl", 36}, {"et", 37}, {"lv", 38}, {"lt", 39}, {"tg", 40}, {"fa", 41}, {"vi", 42},
    {"hy", 43}, {"az", 44}, {"eu", 45}, {"af", 54}, {"fo", 56},
}};

struct TerritoryToSub {
    int primary;
    const char* territory;
    int sub;
};

// Sublanguage ids where they decide the language name or differ from the
// default sublanguage 1.
constexpr std::array<TerritoryToSub, 26> sublanguages{{
    {4, "TW", 1},  {4, "CN", 2},  {4, "HK", 3},  {4, "SG", 4},  {4, "MO", 5},  {9, "US", 1},
    {9, "GB", 2},  {9, "AU", 3},  {9, "CA", 4},  {9, "NZ", 5},  {9, "IE", 6},  {9, "ZA", 7},
    {9, "JM", 8},  {9, "BZ", 10}, {9, "TT", 11}, {9, "ZW", 12}, {9, "PH", 13}, {9, "IN", 16},
    {9, "MY", 17}, {9, "SG", 18}, {22, "BR", 1}, {22, "PT", 2}, {12, "BE", 2}, {12, "CA", 3},
    {12, "CH", 4}, {7, "CH", 2},
}};

constexpr LanguageId english{9, 1};

QMutex overrideMutex;
std::optional<LanguageId> overriddenId;

// The match is exact and case-sensitive, so the caller lowercases the code first.
int primaryFor(const QByteArray& code) {
    for (const CodeToId& entry : primaryLanguages) {
        if (code == entry.code) return entry.primary;
    }
    return -1;
}

int subFor(int primary, const QByteArray& territory) {
    // The territory must match case exactly, and the caller uppercases it.
    for (const TerritoryToSub& entry : sublanguages) {
        if (entry.primary == primary && territory == entry.territory) return entry.sub;
    }
    // A bare "zh" is simplified Chinese on the systems we run on.
    if (primary == 4) return 2;
    // For example, "de_AT" finds primary 7 but no (7, "AT") row, so it gets 1, while "de_CH" gets
    // 2.
    return 1;
}

}  // namespace

LanguageId LanguageIdFromLocaleName(const QString& localeName) {
    // language[_territory][.codeset][@modifier]
    QByteArray name = localeName.toLatin1();
    for (const char separator : {'.', '@'}) {
        // For example, "pt_BR.UTF-8@euro" is cut at '.', leaving language "pt" and territory "BR",
        // which give (22, 1).
        if (const qsizetype cut = name.indexOf(separator); cut >= 0) name.truncate(cut);
    }
    const qsizetype underscore = name.indexOf('_');
    const QByteArray language = (underscore >= 0 ? name.left(underscore) : name).toLower();
    const QByteArray territory =
        underscore >= 0 ? name.mid(underscore + 1).toUpper() : QByteArray();
    const int primary = primaryFor(language);
    if (primary < 0) return english;  // "C", "POSIX", empty and unknown codes
    return {primary, subFor(primary, territory)};
}

LanguageId SystemDefaultLanguageId() {
    {
        QMutexLocker lock(&overrideMutex);
        if (overriddenId) return *overriddenId;
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        // The first set variable decides even when it names an unknown language; that yields
        // English, and later variables are not tried.
        if (!value.isEmpty()) return LanguageIdFromLocaleName(value);
    }
    return english;
}

void OverrideSystemLanguageId(std::optional<LanguageId> id) {
    QMutexLocker lock(&overrideMutex);
    overriddenId = id;
}

}  // namespace platform

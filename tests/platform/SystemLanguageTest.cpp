/*
 * Checks that locale names map to primary and sub language number pairs, and that the system
 * default comes from LC_ALL, then LC_MESSAGES, then LANG. An override outranks all three. A table
 * of locale strings drives the mapping test. A scoped helper sets the three environment variables
 * and restores them afterwards, so each block sees only its own values. The override test clears
 * the override at its end, because it would otherwise carry into later tests.
 */
#include "platform/SystemLanguage.h"

#include <QByteArray>

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// One expected mapping: a locale string as the environment would hold it, and the primary and sub
// numbers it must yield. Rows with suffixes such as .UTF-8 or @euro expect the same pair as the
// bare name, so the result must ignore the encoding and modifier parts.
struct LocaleCase {
    const char* locale;
    int primary;
    int sub;
};

// Every language that has a language name, the Chinese and English
// sublanguages that decide the name, and the names without a language.
const LocaleCase localeCases[] = {
    {"zh_CN.UTF-8", 4, 2},  {"zh_TW", 4, 1},
    {"zh_HK.UTF-8", 4, 3},  {"zh_SG", 4, 4},
    {"zh_MO", 4, 5},        {"zh", 4, 2},
    {"en_US.UTF-8", 9, 1},  {"en_GB@euro", 9, 2},
    {"en_AU", 9, 3},        {"en_CA", 9, 4},
    {"en_NZ", 9, 5},        {"en_IE.ISO-8859-15@euro", 9, 6},
    {"en_ZA", 9, 7},        {"en_JM", 9, 8},
    {"en_BZ", 9, 10},       {"en_TT", 9, 11},
    {"en_ZW", 9, 12},       {"en_IN", 9, 16},
    {"en", 9, 1},           {"C", 9, 1},
    {"POSIX", 9, 1},        {"", 9, 1},
    {"C.UTF-8", 9, 1},      {"xx_YY", 9, 1},
    {"uk_UA.UTF-8", 34, 1}, {"ar_EG", 1, 1},
    {"bg_BG", 2, 1},        {"ca_ES", 3, 1},
    {"cs_CZ", 5, 1},        {"da_DK", 6, 1},
    {"de_DE", 7, 1},        {"el_GR", 8, 1},
    {"es_ES", 10, 1},       {"fi_FI", 11, 1},
    {"fr_FR", 12, 1},       {"he_IL", 13, 1},
    {"hu_HU", 14, 1},       {"is_IS", 15, 1},
    {"it_IT", 16, 1},       {"ja_JP", 17, 1},
    {"ko_KR", 18, 1},       {"nl_NL", 19, 1},
    {"nb_NO", 20, 1},       {"pl_PL", 21, 1},
    {"pt_BR", 22, 1},       {"pt_PT", 22, 2},
    {"ro_RO", 24, 1},       {"ru_RU", 25, 1},
    {"hr_HR", 26, 1},       {"sk_SK", 27, 1},
    {"sq_AL", 28, 1},       {"sv_SE", 29, 1},
    {"th_TH", 30, 1},       {"tr_TR", 31, 1},
    {"id_ID", 33, 1},       {"be_BY", 35, 1},
    {"sl_SI", 36, 1},       {"et_EE", 37, 1},
    {"lv_LV", 38, 1},       {"lt_LT", 39, 1},
    {"fa_IR", 41, 1},       {"vi_VN", 42, 1},
    {"eu_ES", 45, 1},       {"af_ZA", 54, 1},
    {"fo_FO", 56, 1},
};

// Sets the three locale variables for one test and restores them afterwards.
class LocaleEnvironment {
public:
    // A null argument unsets the variable, while an empty string sets it to empty. This is how the
    // tests tell an absent LC_ALL from an empty one.
    LocaleEnvironment(const char* all, const char* messages, const char* lang) {
        set("LC_ALL", all);
        set("LC_MESSAGES", messages);
        set("LANG", lang);
    }
    // Restores every saved variable. A null saved value means it was unset before, so it is unset
    // again rather than set to empty.
    ~LocaleEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

private:
    void set(const char* name, const char* value) {
        // qEnvironmentVariableIsSet is checked first so that the saved value is a null QByteArray
        // only when the variable was unset, and not merely empty.
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    // Pairs of variable name and previous value. The names are string literals passed through
    // set(), so the pointers stay valid for the object's life.
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

}  // namespace

// EXPECT_ lets the loop continue past a failing row, and the streamed locale names that row in the
// failure message.
TEST(LanguageIdFromLocaleName, MapsLocalesToWindowsLanguageIds) {
    for (const LocaleCase& c : localeCases) {
        const platform::LanguageId id =
            platform::LanguageIdFromLocaleName(QString::fromLatin1(c.locale));
        EXPECT_EQ(id.primary, c.primary) << c.locale;
        EXPECT_EQ(id.sub, c.sub) << c.locale;
    }
}

// Each block has its own LocaleEnvironment, so the variables are restored before the next block
// runs. The second block shows that an empty LC_ALL is skipped like an unset one, so LC_MESSAGES
// decides. The last block shows that with nothing set the result is the same pair as en_US.
TEST(SystemDefaultLanguageId, TakesLcAllThenLcMessagesThenLang) {
    {
        LocaleEnvironment env("zh_TW.UTF-8", "de_DE", "fr_FR");
        EXPECT_EQ(platform::SystemDefaultLanguageId(), (platform::LanguageId{4, 1}));
    }
    {
        LocaleEnvironment env("", "de_DE", "fr_FR");
        EXPECT_EQ(platform::SystemDefaultLanguageId(), (platform::LanguageId{7, 1}));
    }
    {
        LocaleEnvironment env(nullptr, nullptr, "en_GB.UTF-8");
        EXPECT_EQ(platform::SystemDefaultLanguageId(), (platform::LanguageId{9, 2}));
    }
    {
        LocaleEnvironment env(nullptr, nullptr, nullptr);
        EXPECT_EQ(platform::SystemDefaultLanguageId(), (platform::LanguageId{9, 1}));
    }
}

// LC_ALL is set to de_DE so that the cleared case has a known answer, 7/1. Passing std::nullopt
// must remove the override, or the 4/4 from the first call would remain.
TEST(SystemDefaultLanguageId, OverrideWinsUntilCleared) {
    LocaleEnvironment env("de_DE", nullptr, nullptr);
    platform::OverrideSystemLanguageId(platform::LanguageId{4, 4});
    EXPECT_EQ(platform::SystemDefaultLanguageId(), (platform::LanguageId{4, 4}));
    platform::OverrideSystemLanguageId(std::nullopt);
    EXPECT_EQ(platform::SystemDefaultLanguageId(), (platform::LanguageId{7, 1}));
}

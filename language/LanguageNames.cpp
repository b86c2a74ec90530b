#include "language/LanguageNames.h"

#include <array>

namespace tllang {

namespace {

struct PrimaryName {
    int primary;
    const char* name;
};

// Chinese (4) and English (9) depend on the sublanguage and are not here.
constexpr std::array<PrimaryName, 40> primaryNames{{
    {0, "NEUTRAL"},     {1, "ARABIC"},      {2, "BULGARIAN"},   {3, "CATALAN"},
    {5, "CZECH"},       {6, "DANISH"},      {7, "GERMAN"},      {8, "GREEK"},
    {10, "SPANISH"},    {11, "FINNISH"},    {12, "FRENCH"},     {13, "HEBREW"},
    {14, "HUNGARIAN"},  {15, "ICELANDIC"},  {16, "ITALIAN"},    {17, "JAPANESE"},
    {18, "KOREAN"},     {19, "DUTCH"},      {20, "NORWEGIAN"},  {21, "POLISH"},
    {22, "PORTUGUESE"}, {24, "ROMANIAN"},   {25, "RUSSIAN"},    {26, "CROATIAN"},
    {27, "SLOVAK"},     {28, "ALBANIAN"},   {29, "SWEDISH"},    {30, "THAI"},
    {31, "TURKISH"},    {33, "INDONESIAN"}, {35, "BELARUSIAN"}, {36, "SLOVENIAN"},
    {37, "ESTONIAN"},   {38, "LATVIAN"},    {39, "LITHUANIAN"}, {41, "FARSI"},
    {42, "VIETNAMESE"}, {45, "BASQUE"},     {54, "AFRIKAANS"},  {56, "FAEROESE"},
}};

constexpr int chinese = 4;
constexpr int english = 9;

// Sublanguages: 1 Taiwan, 2 PRC, 3 Hong Kong, 4 Singapore, 5 Macau. The names
// are those stored in existing Lang.ini files, so the mapping stays as it has
// always been: only the PRC gets the simplified file, Macau none.
QString chineseName(int sub) {
    if (sub == 2) return QStringLiteral("CHINESE_SIMPLIFIED");
    if (sub == 1 || sub == 3 || sub == 4) return QStringLiteral("CHINESE_TRADITIONAL");
    return {};
}

}  // namespace

QString LanguageNameForId(int primary, int sub) {
    if (primary == chinese) return chineseName(sub);
    if (primary == english) return sub >= 1 && sub <= 11 ? QStringLiteral("ENGLISH") : QString();
    for (const PrimaryName& entry : primaryNames) {
        if (entry.primary == primary) return QString::fromLatin1(entry.name);
    }
    return {};
}

}  // namespace tllang

/*
 * Tests LanguageNameForId, which maps a primary and sub language number to a name, and
 * GetLanguageName and LanguageFilePath, which work on Lang/Lang.ini in a fresh program folder. A
 * non-blank Language value stored under [Default] is returned and the file is left byte for byte.
 * Otherwise the name comes from the system language id, and the whole file is replaced with a
 * single CRLF section. The folder and the .lng file are matched whatever their letter case.
 */
#include "language/LanguageNames.h"
#include "language/Multilanguage.h"

#include "tests/language/LanguageTestSupport.h"

using namespace tllang;

namespace {

struct NameCase {
    int primary;
    int sub;
    const char* name;
};

// An empty name means the pair has no name. For primary 4 the sub number decides: 2 gives
// simplified and 1, 3 and 4 give traditional. For primary 9, subs 1, 2 and 11 give ENGLISH while
// 0, 12 and 16 give nothing.
const NameCase nameCases[] = {
    {0, 0, "NEUTRAL"},
    {1, 1, "ARABIC"},
    {3, 1, "CATALAN"},
    {7, 1, "GERMAN"},
    {19, 2, "DUTCH"},
    {22, 2, "PORTUGUESE"},
    {26, 1, "CROATIAN"},
    {45, 1, "BASQUE"},
    {54, 1, "AFRIKAANS"},
    {56, 1, "FAEROESE"},
    {4, 2, "CHINESE_SIMPLIFIED"},
    {4, 1, "CHINESE_TRADITIONAL"},
    {4, 3, "CHINESE_TRADITIONAL"},
    {4, 4, "CHINESE_TRADITIONAL"},
    {4, 5, ""},
    {4, 6, ""},
    {4, 0, ""},
    {9, 1, "ENGLISH"},
    {9, 2, "ENGLISH"},
    {9, 11, "ENGLISH"},
    {9, 0, ""},
    {9, 12, ""},
    {9, 16, ""},
    {23, 1, ""},
    {32, 1, ""},
    {34, 1, ""},
    {40, 1, ""},
    {43, 1, ""},
    {44, 1, ""},
    {46, 1, ""},
    {53, 1, ""},
    {55, 1, ""},
    {57, 1, ""},
    {-1, 1, ""},
};

}  // namespace

TEST(LanguageNameForId, FollowsTheTableOfPrimaryAndSubLanguages) {
    for (const NameCase& c : nameCases) {
        EXPECT_EQ(LanguageNameForId(c.primary, c.sub), QString::fromLatin1(c.name))
            << c.primary << "/" << c.sub;
    }
}

using GetLanguageNameTest = ProgramFolderFixture;

TEST_F(GetLanguageNameTest, StoredNameIsReturnedAndTheFileLeftAlone) {
    makeFolder(QStringLiteral("Lang"));
    // The section and key here differ in case from "[Default]" and "Language", and the value is
    // quoted; it is still found, and the quotes are removed.
    const QByteArray settings = "; mine\n[default]\nlanguage = \"english\"\n[Other]\nx=1\n";
    writeFile(QStringLiteral("Lang/Lang.ini"), settings);

    EXPECT_EQ(GetLanguageName(), QStringLiteral("english"));
    // A stored name causes no write, so the comment line and the [Other] section survive
    // unchanged.
    EXPECT_EQ(readFile(QStringLiteral("Lang/Lang.ini")), settings);
}

TEST_F(GetLanguageNameTest, DerivedNameRewritesTheWholeFile) {
    struct Case {
        platform::LanguageId id;
        QByteArray before;  // empty: no Lang.ini
        const char* name;
    };
    // An empty before means no Lang.ini exists. A blank Language value counts as absent. When the
    // derived name is empty, the file still gets an empty "Language=" line.
    const Case cases[] = {
        {{4, 2}, "", "CHINESE_SIMPLIFIED"},
        {{4, 4}, "[Default]\nLanguage=\n[Keep]\nx=1\n", "CHINESE_TRADITIONAL"},
        {{9, 5}, "junk without sections\n", "ENGLISH"},
        {{34, 1}, "[Default]\r\nLanguage=   \r\n", ""},
        {{200, 1}, "", ""},
    };
    makeFolder(QStringLiteral("Lang"));
    for (const Case& c : cases) {
        // The file is removed so that each case starts only from its own before bytes.
        QFile::remove(programFolder() + QStringLiteral("Lang/Lang.ini"));
        if (!c.before.isEmpty()) writeFile(QStringLiteral("Lang/Lang.ini"), c.before);
        platform::OverrideSystemLanguageId(c.id);

        EXPECT_EQ(GetLanguageName(), QString::fromLatin1(c.name)) << c.name;
        EXPECT_EQ(readFile(QStringLiteral("Lang/Lang.ini")),
                  "[Default]\r\nLanguage=" + QByteArray(c.name) + "\r\n")
            << c.id.primary << "/" << c.id.sub;
    }
}

TEST_F(GetLanguageNameTest, FindsTheFolderInAnyCaseAndCreatesItWhenMissing) {
    makeFolder(QStringLiteral("lang"));
    writeFile(QStringLiteral("lang/LANG.INI"), "[Default]\nLanguage=GERMAN\n");
    EXPECT_EQ(GetLanguageName(), QStringLiteral("GERMAN"));
    // The existing lower-case folder is used as it is, rather than creating "Lang" next to it.
    EXPECT_FALSE(QDir(programFolder() + QStringLiteral("Lang")).exists())
        << "no second folder beside the one that exists";

    QDir(programFolder() + QStringLiteral("lang")).removeRecursively();
    // With the folder gone, the name comes from the fixture's system id 9/1, and Lang/Lang.ini is
    // created.
    EXPECT_EQ(GetLanguageName(), QStringLiteral("ENGLISH"));
    EXPECT_EQ(readFile(QStringLiteral("Lang/Lang.ini")),
              QByteArray("[Default]\r\nLanguage=ENGLISH\r\n"));
}

TEST_F(GetLanguageNameTest, LanguageFilePathMatchesTheFileInAnyCase) {
    makeFolder(QStringLiteral("Lang"));
    writeFile(QStringLiteral("Lang/Lang.ini"), "[Default]\nLanguage=english\n");
    writeFile(QStringLiteral("Lang/English.lng"), "[Strings]\n");
    // The stored "english" matches the file English.lng despite the difference in case.
    EXPECT_EQ(LanguageFilePath(), programFolder() + QStringLiteral("Lang/English.lng"));

    writeFile(QStringLiteral("Lang/Lang.ini"), "[Default]\nLanguage=FRENCH\n");
    // No FRENCH file exists, so the path is built from the stored name as written plus ".lng".
    EXPECT_EQ(LanguageFilePath(), programFolder() + QStringLiteral("Lang/FRENCH.lng"));
}

/*
 * Tests LoadLanguage, Translate and CurrentLanguageTable. The fixture creates Lang. useLanguage
 * writes Lang.ini with the chosen name and, if given, that language's .lng file, then reloads.
 * Translate returns the value of the first key in the strings section that matches ignoring case,
 * and an empty string otherwise. One test reloads 200 times while three threads read, to show that
 * each reader sees one complete table.
 */
#include "language/Multilanguage.h"

#include "tests/language/LanguageTestSupport.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace tllang;

namespace {

class TranslateTest : public ProgramFolderFixture {
protected:
    void SetUp() override {
        ProgramFolderFixture::SetUp();
        makeFolder(QStringLiteral("Lang"));
    }
    void TearDown() override {
        // Loading "NONE" with no file leaves an empty table, so a later test does not see this
        // test's strings.
        useLanguage(QStringLiteral("NONE"), "");
        ProgramFolderFixture::TearDown();
    }

    // Stores `name` as the chosen language, writes its file and loads it.
    void useLanguage(const QString& name, const QByteArray& file) {
        writeFile(QStringLiteral("Lang/Lang.ini"), "[Default]\nLanguage=" + name.toUtf8() + "\n");
        // With empty file bytes, no .lng is written, and any existing file of that name is used.
        if (!file.isEmpty())
            writeFile(QStringLiteral("Lang/") + name + QStringLiteral(".lng"), file);
        LoadLanguage();
    }
};

}  // namespace

TEST_F(TranslateTest, LooksUpTheFirstKeyIgnoringCase) {
    // Key "a=b" finds nothing because the first '=' ends the stored key at "a". The quoted
    // capacity value keeps its trailing blank.
    useLanguage(QStringLiteral("Test"),
                "[Other]\nSong=wrong section\n"
                "[strings]\n"
                "LanguageType=Test\n"
                "song info ...=Info\n"
                "Song=First\n"
                "SONG=Second\n"
                "Capacity: %.2f MB Free: %.2f MB = \"%.2f MB / %.2f MB \"\n"
                "a=b=c\n"
                "Empty=\n");
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {
        {"Song Info ...", "Info"},
        {"song", "First"},
        {"Capacity: %.2f MB Free: %.2f MB", "%.2f MB / %.2f MB "},
        {"a", "b=c"},
        {"a=b", ""},
        {"Empty", ""},
        {"Missing key", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Translate(QString::fromUtf8(c.key)), QString::fromUtf8(c.expected)) << c.key;
    // 7 entries from [strings]: both Song lines are kept, and [Other] is not read.
    EXPECT_EQ(CurrentLanguageTable()->size(), 7u);
}

TEST_F(TranslateTest, SectionNameIgnoresCaseAndAMissingFileGivesNothing) {
    useLanguage(QStringLiteral("Upper"), "[STRINGS]\nOK=Fine\n");
    EXPECT_EQ(Translate(QStringLiteral("OK")), QStringLiteral("Fine"));

    useLanguage(QStringLiteral("NoSuchLanguage"), "");
    EXPECT_EQ(Translate(QStringLiteral("OK")), QString()) << "never the key itself";
    EXPECT_TRUE(CurrentLanguageTable()->empty());
}

TEST_F(TranslateTest, ReadersDuringReloadsSeeOneWholeTableOrTheOther) {
    const QByteArray english = "[Strings]\nk1=one\nk2=two\n";
    const QByteArray german = "[Strings]\nk1=eins\nk2=zwei\n";
    writeFile(QStringLiteral("Lang/EN.lng"), english);
    writeFile(QStringLiteral("Lang/DE.lng"), german);
    useLanguage(QStringLiteral("EN"), "");

    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const auto table = CurrentLanguageTable();
                // Indexes 0 and 1 exist in both EN and DE, which have exactly k1 and k2. The
                // pointer keeps the table alive while a reload replaces it.
                const QString first = (*table)[0].second;
                const QString second = (*table)[1].second;
                const bool same = (first == u"one" && second == u"two") ||
                                  (first == u"eins" && second == u"zwei");
                const QString looked = Translate(QStringLiteral("k1"));
                if (!same || (looked != u"one" && looked != u"eins")) ++wrong;
            }
        });
    }
    // Even values of i load DE and odd values load EN, so the table changes on every pass.
    for (int i = 0; i < 200; ++i)
        useLanguage(i % 2 ? QStringLiteral("EN") : QStringLiteral("DE"), "");
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(SystemLanguageParts, ComeFromThePlatformLanguageId) {
    platform::OverrideSystemLanguageId(platform::LanguageId{4, 3});
    EXPECT_EQ(SystemPrimaryLanguage(), 4);
    EXPECT_EQ(SystemSubLanguage(), 3);
    // This test has no fixture, so it clears its own override.
    platform::OverrideSystemLanguageId(std::nullopt);
}

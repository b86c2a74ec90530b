/*
 * Tests profile::ReadSection, ReadString and WriteString on a single ini file in a temporary
 * folder. ReadSection returns key and value pairs in file order from the first section whose name
 * matches ignoring case. It trims blanks, strips one pair of matching quotes and caps values and
 * the total size of key names. ReadString returns the first key that matches ignoring case, or a
 * default. WriteString replaces a value in place, adds a key to its section or adds a new section
 * at the end, and keeps every other byte and the file's line endings.
 */
#include "language/ProfileFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tllang;

namespace {

class ProfileFileTest : public ::testing::Test {
protected:
    // EXPECT rather than ASSERT, because the ASSERT macros only compile in functions that return
    // void. Each call overwrites the same test.ini.
    QString write(const QByteArray& bytes) {
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path();
    }
    QByteArray read() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString path() const { return dir_.filePath(QStringLiteral("test.ini")); }

private:
    QTemporaryDir dir_;
};

// An empty expected list means the section was not found.
struct ReadCase {
    const char* name;
    QByteArray file;
    const char* section;
    std::vector<std::pair<QString, QString>> expected;
};

}  // namespace

TEST_F(ProfileFileTest, ReadsTheSectionByTheFormatsRules) {
    // 3000 characters is well past the 2047-character cap checked below.
    const QString longValue(3000, u'x');
    const std::vector<ReadCase> cases = {
        {"section name ignores case", "[STRINGS]\nSong=Lied\n", "strings", {{"Song", "Lied"}}},
        {"first section of that name only", "[a]\nk=1\n[A]\nk=2\n", "a", {{"k", "1"}}},
        {"blanks around key and value dropped",
         "[s]\n  Key  =   some value  \r\n",
         "s",
         {{"Key", "some value"}}},
        {"one pair of double quotes removed", "[s]\nk=\" padded \"\n", "s", {{"k", " padded "}}},
        {"one pair of single quotes removed", "[s]\nk=''x''\n", "s", {{"k", "'x'"}}},
        {"unmatched quotes kept", "[s]\nk=\"x'\n", "s", {{"k", "\"x'"}}},
        {"first = ends the key", "[s]\na=b=c\n", "s", {{"a", "b=c"}}},
        {"keys in file order with duplicates",
         "[s]\nb=1\na=2\nB=3\n",
         "s",
         {{"b", "1"}, {"a", "2"}, {"B", "3"}}},
        {"comments, blank lines and lines without = skipped",
         "[s]\n; c=1\n\nplain\nk=v\n",
         "s",
         {{"k", "v"}}},
        {"section ends at the next header", "[s]\nk=v\n[t]\nx=y\n", "s", {{"k", "v"}}},
        {"UTF-8 with byte-order mark",
         "\xEF\xBB\xBF[s]\n\xE6\xAD\x8C=\xE6\x9B\xB2\n",
         "s",
         {{QString::fromUtf8("\xE6\xAD\x8C"), QString::fromUtf8("\xE6\x9B\xB2")}}},
        {"long value cut to 2047 characters",
         "[s]\nk=" + longValue.toLatin1() + "\n",
         "s",
         {{"k", QString(2047, u'x')}}},
        {"missing section", "[s]\nk=v\n", "other", {}},
    };
    for (const ReadCase& c : cases) {
        const auto entries = profile::ReadSection(write(c.file), QString::fromLatin1(c.section));
        EXPECT_EQ(entries, c.expected) << c.name;
    }
    // A file that does not exist gives an empty list, not an error.
    EXPECT_TRUE(
        profile::ReadSection(path() + QStringLiteral(".missing"), QStringLiteral("s")).empty());
}

TEST_F(ProfileFileTest, KeyNamesBeyondTheBufferAreNotRead) {
    // Names of 99 bytes take 100 with their zero; the list's own final zero
    // leaves room for 163 of them in 16384 bytes.
    QByteArray file = "[s]\n";
    // Number i is padded on the left with 'k' to 99 bytes; for example, 5 becomes 98 'k's followed
    // by "5".
    for (int i = 0; i < 200; ++i)
        file += QByteArray::number(i).rightJustified(99, 'k') + "=v\n";
    const auto entries = profile::ReadSection(write(file), QStringLiteral("s"));
    // 163 names take 16300 bytes, and a 164th would need 16400 bytes plus the final zero, which is
    // more than 16384.
    ASSERT_EQ(entries.size(), 163u);
    // The names kept are the first ones in file order, so the last one kept is number 162.
    EXPECT_EQ(entries.back().first, QString::number(162).rightJustified(99, u'k'));

    // Names count in bytes of UTF-8: 32 three-byte characters and 3 digits.
    QByteArray wide = "[s]\n";
    // Each name is 32 × 3 + 3 = 99 bytes, the same as in the ASCII case, although it is only 35
    // characters long.
    for (int i = 0; i < 200; ++i)
        wide += QString(32, QChar(0x6B4C)).toUtf8() + QByteArray::number(i).rightJustified(3, '0') +
                "=v\n";
    EXPECT_EQ(profile::ReadSection(write(wide), QStringLiteral("s")).size(), 163u);
}

TEST_F(ProfileFileTest, ReadStringFindsTheFirstKeyIgnoringCase) {
    // The second key differs only in case, so the first wins; the blanks and quotes around
    // "ENGLISH" are removed.
    write("[Default]\nLanguage = \"ENGLISH\"\nlanguage=second\n");
    EXPECT_EQ(profile::ReadString(path(), QStringLiteral("default"), QStringLiteral("LANGUAGE")),
              QStringLiteral("ENGLISH"));
    // The fourth argument is returned when the key is absent from the section.
    EXPECT_EQ(profile::ReadString(path(), QStringLiteral("Default"), QStringLiteral("Other"),
                                  QStringLiteral("fallback")),
              QStringLiteral("fallback"));
}

TEST_F(ProfileFileTest, WriteChangesOneKeyAndKeepsEverythingElse) {
    write("; settings\r\n[Default]\r\nlanguage=ENGLISH\r\nOther = 1\r\n\r\n[Next]\r\nx=y\r\n");
    // The key is found ignoring case; the file keeps its own spelling "language", and only the
    // value changes.
    ASSERT_TRUE(profile::WriteString(path(), QStringLiteral("default"), QStringLiteral("Language"),
                                     QStringLiteral("CHINESE_SIMPLIFIED")));
    EXPECT_EQ(read(), QByteArray("; settings\r\n[Default]\r\nlanguage=CHINESE_SIMPLIFIED\r\n"
                                 "Other = 1\r\n\r\n[Next]\r\nx=y\r\n"));

    // A new key goes after the section's last key line, ahead of the blank line that separates it
    // from [Next].
    ASSERT_TRUE(profile::WriteString(path(), QStringLiteral("Default"), QStringLiteral("New"),
                                     QStringLiteral("v")));
    EXPECT_EQ(read(), QByteArray("; settings\r\n[Default]\r\nlanguage=CHINESE_SIMPLIFIED\r\n"
                                 "Other = 1\r\nNew=v\r\n\r\n[Next]\r\nx=y\r\n"));

    // An unknown section is appended at the end of the file, together with its key.
    ASSERT_TRUE(profile::WriteString(path(), QStringLiteral("Added"), QStringLiteral("k"),
                                     QStringLiteral("w")));
    EXPECT_EQ(read(), QByteArray("; settings\r\n[Default]\r\nlanguage=CHINESE_SIMPLIFIED\r\n"
                                 "Other = 1\r\nNew=v\r\n\r\n[Next]\r\nx=y\r\n[Added]\r\nk=w\r\n"));
}

TEST_F(ProfileFileTest, WriteCreatesAMissingFileAndKeepsLineFeedFiles) {
    ASSERT_TRUE(profile::WriteString(path(), QStringLiteral("Default"), QStringLiteral("Language"),
                                     QStringLiteral("English")));
    // A file that did not exist is created with CRLF line ends.
    EXPECT_EQ(read(), QByteArray("[Default]\r\nLanguage=English\r\n"));

    write("[Default]\nLanguage=x\n");
    ASSERT_TRUE(profile::WriteString(path(), QStringLiteral("Default"), QStringLiteral("Language"),
                                     QStringLiteral("y")));
    // A file using LF alone is rewritten with LF, not converted to CRLF.
    EXPECT_EQ(read(), QByteArray("[Default]\nLanguage=y\n"));
}

/*
 * Checks the text helpers of the database layer: UTF-16LE and UTF-8 decoding with U+FFFD repair
 * and zero termination, UTF-16LE encoding, the layout of a string data chunk, case-insensitive
 * comparison, repeated replacement, and conversion between local time and seconds since 1904. Each
 * test calls one library function on inputs built in code, so the cases need no shared setup.
 */
#include "db/ByteView.h"
#include "db/ChunkWriter.h"
#include "db/DbText.h"
#include "db/MacTime.h"
#include "db/ReplaceAll.h"

#include <gtest/gtest.h>

using namespace tldb;

namespace {

// Writes each code unit low byte first, so 0xD834 becomes the bytes 0x34 0xD8; units are not
// checked, which lets cases hold lone surrogates.
QByteArray Utf16(std::initializer_list<char16_t> units) {
    QByteArray bytes;
    for (const char16_t unit : units) {
        bytes.append(static_cast<char>(unit & 0xFF));
        bytes.append(static_cast<char>(unit >> 8));
    }
    return bytes;
}

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    QString expected;
};

TEST(Texts, Utf16DecodingRepairsWhatIsBrokenAndKeepsWhatIsWhole) {
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");  // U+1D11E, a surrogate pair
    // A lone or trailing surrogate and a dangling odd byte each become one U+FFFD, while a zero
    // unit ends the text, so the 'b' after it is dropped.
    const DecodeCase cases[] = {
        {"plain", Utf16({u'M', u'i', u'x'}), QStringLiteral("Mix")},
        {"pair outside the BMP", Utf16({u'a', 0xD834, 0xDD1E}), QStringLiteral("a") + clef},
        {"lone high surrogate", Utf16({u'a', 0xD834, u'b'}), QStringLiteral("a\uFFFDb")},
        {"lone low surrogate", Utf16({0xDD1E, u'b'}), QStringLiteral("\uFFFDb")},
        {"high surrogate last", Utf16({u'a', 0xD834}), QStringLiteral("a\uFFFD")},
        {"odd byte count", Utf16({u'a'}) + QByteArray("b", 1), QStringLiteral("a\uFFFD")},
        {"ends at first zero unit", Utf16({u'a', 0, u'b'}), QStringLiteral("a")},
        {"empty", QByteArray(), QString()},
    };
    for (const DecodeCase& c : cases) {
        // The case name goes into the failure message, since every case fails at this same line.
        EXPECT_EQ(DecodeUtf16Le(c.bytes.constData(), c.bytes.size()), c.expected) << c.name;
    }
}

TEST(Texts, Utf8DecodingEndsAtZeroAndReplacesInvalidBytes) {
    // The length 10 covers the zero byte and "tail"; decoding stops at the zero, leaving the four
    // characters before it.
    EXPECT_EQ(DecodeUtf8("Caf\xC3\xA9\0tail", 10), QString::fromUtf8("Café"));
    // The literal is split so the hex escape ends before 'b', which would otherwise be read as
    // part of a longer escape; the byte 0xFF never occurs in UTF-8.
    EXPECT_EQ(DecodeUtf8("a\xFF"
                         "b",
                         3),
              QStringLiteral("a\uFFFDb"));
}

TEST(Texts, EncodingRoundTripsAndRepairsUnpairedSurrogates) {
    const QString text = QString::fromUtf8("Ünïcode \xF0\x9D\x84\x9E 東京");
    const QByteArray bytes = EncodeUtf16Le(text);
    // Two bytes per QString code unit: the character outside the BMP already counts as two units
    // in text.size().
    EXPECT_EQ(bytes.size(), 2 * text.size());
    EXPECT_EQ(DecodeUtf16Le(bytes.constData(), bytes.size()), text);

    const QString broken = QStringLiteral("a") + QChar(char16_t(0xD800)) + QStringLiteral("b");
    // An unpaired surrogate is written as 0xFFFD, so the encoder never emits invalid UTF-16.
    EXPECT_EQ(EncodeUtf16Le(broken), Utf16({u'a', 0xFFFD, u'b'}));
}

TEST(Texts, StringDataChunkIsFortyBytesPlusTwicePerCodeUnit) {
    for (const QString& text :
         {QString(), QStringLiteral("T"), QStringLiteral(":iPod_Control:Music:F01:ABCD.mp3")}) {
        const QByteArray chunk = BuildStringDataChunk(2, text);
        const ByteView view(chunk);
        const quint32 stringSize = static_cast<quint32>(2 * text.size());
        // A 40-byte header precedes the string; the 32-unit path gives 64 string bytes and a
        // 104-byte chunk.
        ASSERT_EQ(chunk.size(), 40 + stringSize);
        EXPECT_TRUE(view.HasTag(0, "mhod"));
        // HeaderSize, TotalSize, DataType, two zero words, then 1, StringSize, 1, 0.
        const quint32 expected[] = {24, 40 + stringSize, 2, 0, 0, 1, stringSize, 1, 0};
        // Reads the nine 32-bit words at offsets 4 to 36, the header after the four-byte tag.
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(view.U32(4 + 4 * i), expected[i]) << "offset " << 4 + 4 * i;
        // The string starts right after the header, with no terminating zero.
        EXPECT_EQ(chunk.mid(40), EncodeUtf16Le(text));
    }
}

TEST(Texts, CaseInsensitiveComparisonFoldsUnicodeCase) {
    EXPECT_TRUE(
        SameTextIgnoringCase(QStringLiteral("MPEG audio file"), QStringLiteral("mpeg AUDIO file")));
    // Needs Unicode case folding, not an ASCII-only comparison, for Ä to match ä.
    EXPECT_TRUE(SameTextIgnoringCase(QString::fromUtf8("ÄRGER"), QString::fromUtf8("ärger")));
    EXPECT_FALSE(SameTextIgnoringCase(QStringLiteral("Mix"), QStringLiteral("Mixe")));
}

TEST(ReplaceAll, ReplacesUntilNoOccurrenceIsLeft) {
    struct Case {
        QString text, find, replacement, expected;
    };
    // In "aabb", removing "ab" leaves "ab", which is removed in turn, giving ""; but in "abab" the
    // replacement contains the search text, and the expected output is one pass over the original.
    const Case cases[] = {
        {":iPod_Control:Music:F01:ABCD.mp3", ":", "\\", "\\iPod_Control\\Music\\F01\\ABCD.mp3"},
        {"aabb", "ab", "", ""},                    // a splice can make a new occurrence
        {"Mix mix MIX", "mix", "x", "Mix x MIX"},  // letter case counts
        {"abc", "", "z", "abc"},                   // nothing to find
        {"abab", "ab", "abab", "abababab"},        // would never end: one pass
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement), c.expected) << c.text.toStdString();
}

TEST(MacTime, CountsWallClockSecondsFrom1904) {
    const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0));
    // The epoch itself maps to zero, the bottom of the unsigned range.
    EXPECT_EQ(MacTimeFromLocal(epoch), 0u);
    const QDateTime moment(QDate(2001, 1, 1), QTime(0, 0, 1));
    // 97 years of which 25 leap years (1904 to 2000): 35430 days.
    EXPECT_EQ(MacTimeFromLocal(moment), 35430u * 86400u + 1u);
    // Converting back gives the same local date and time to the second.
    EXPECT_EQ(LocalFromMacTime(35430u * 86400u + 1u), moment);
}

}  // namespace

/*
 * Pins down the text and number rules the media readers share. It covers parsing a field made only
 * of ASCII decimal digits into a 32-bit value, and half-to-even rounding and division clamped to
 * the unsigned 32-bit range. It also covers cutting the extension after the last dot, trimming
 * ID3v1 titles to thirty characters without splitting a surrogate pair, and mapping file-name
 * extensions to a media kind. Each test is a table or a row of expectations, so a changed rule
 * shows up as a named failing case.
 */
#include "media/DecimalNumber.h"
#include "media/Id3v1Text.h"
#include "media/MediaKind.h"
#include "media/StripExtension.h"

#include "MediaFixtures.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tlmedia;

using namespace Qt::StringLiterals;

// Anything but an unbroken run of ASCII digits gives zero: blanks at either end, signs, date or
// fraction separators, and non-ASCII digits all fail. Leading zeros are accepted. 4294967296, one
// past the largest quint32, gives zero instead of wrapping to a small number.
TEST(WholeDecimalNumber, OnlyPlainDigitsCount) {
    struct Case {
        const char16_t* text;
        quint32 expected;
    };
    const Case cases[] = {
        {u"2008", 2008},
        {u"0", 0},
        {u"0042", 42},
        {u"4294967295", std::numeric_limits<quint32>::max()},
        {u"4294967296", 0},
        {u"UTC 2008-05-01 10:00:00", 0},
        {u"2008-05-01 10:00:00 UTC", 0},
        {u"2008-05-01", 0},
        {u"7/12", 0},
        {u"3000.000", 0},
        {u" 2008", 0},
        {u"2008 ", 0},
        {u"-5", 0},
        {u"+5", 0},
        {u"", 0},
        {u"٢٠٠٨", 0},  // Arabic-Indic digits are digits, but not decimal ASCII
    };
    // The case's text is streamed as the failure message, so a broken row names itself.
    for (const Case& c : cases)
        EXPECT_EQ(WholeDecimalNumberOrZero(QString::fromUtf16(c.text)), c.expected)
            << QString::fromUtf16(c.text).toStdString();
    // The optional form tells a real zero apart from text that is not a number, two cases the
    // OrZero form folds together.
    EXPECT_FALSE(WholeDecimalNumber(u"x").has_value());
    EXPECT_EQ(WholeDecimalNumber(u"0"), std::optional<quint32>(0));
}

// Exact halves go to the even neighbour, so 0.5 gives 0 and 2.5 gives 2, while anything above a
// half rounds up. Negatives clamp to 0 and values past the quint32 range clamp to its maximum.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfEven(0.5), 0u);
    EXPECT_EQ(RoundHalfEven(1.5), 2u);
    EXPECT_EQ(RoundHalfEven(2.5), 2u);
    EXPECT_EQ(RoundHalfEven(2.5001), 3u);
    EXPECT_EQ(RoundHalfEven(3030.2), 3030u);
    EXPECT_EQ(RoundHalfEven(-4.0), 0u);
    EXPECT_EQ(RoundHalfEven(1e12), std::numeric_limits<quint32>::max());
    // The integer division rounds the same way. 128500/1000 is 128.5 and goes to the even 128,
    // while 129500/1000 is 129.5 and goes to 130. A zero divisor gives 0 instead of trapping.
    EXPECT_EQ(DivideRoundHalfEven(128500, 1000), 128u);
    EXPECT_EQ(DivideRoundHalfEven(129500, 1000), 130u);
    EXPECT_EQ(DivideRoundHalfEven(133344, 1000), 133u);
    EXPECT_EQ(DivideRoundHalfEven(133501, 1000), 134u);
    EXPECT_EQ(DivideRoundHalfEven(5, 0), 0u);
}

// Only the text after the last dot goes, so inner dots stay, a name without a dot comes back
// whole, and a name that is only an extension leaves an empty string.
TEST(StripExtension, CutsAtTheLastDot) {
    EXPECT_EQ(StripExtension(u"song.mp3"_s), u"song"_s);
    EXPECT_EQ(StripExtension(u"my.best.song.MP3"_s), u"my.best.song"_s);
    EXPECT_EQ(StripExtension(u"no extension"_s), u"no extension"_s);
    EXPECT_EQ(StripExtension(u".wav"_s), QString());
}

// Characters are counted in UTF-16 units, except that a surrogate pair on the thirtieth place is
// kept whole, giving 31 units. Trailing blanks are dropped after the cut, including blanks the cut
// exposes, while leading blanks stay.
TEST(Id3v1TitleText, CutsToThirtyCharactersAndDropsTrailingBlanks) {
    const QString emoji = QString::fromUtf16(u"\U0001F600");  // two UTF-16 units
    struct Case {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {u"Some very long song title that goes on"_s, u"Some very long song title that"_s},
        {u"Short   "_s, u"Short"_s},
        {u"  Leading kept"_s, u"  Leading kept"_s},
        {u"Ünïcödé wörds, längér thän thirty"_s, u"Ünïcödé wörds, längér thän thi"_s},
        // The thirtieth character is a surrogate pair: kept whole.
        {QString(29, u'a') + emoji + u"b"_s, QString(29, u'a') + emoji},
        // Blanks exposed by the cut go too.
        {u"abc"_s + QString(27, u' ') + u"def"_s, u"abc"_s},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Id3v1TitleText(c.text), c.expected) << c.text.toStdString();
    // Asked for 29 characters, FirstCharacters stops before the pair altogether rather than
    // keeping half of it.
    EXPECT_EQ(FirstCharacters(QString(29, u'a') + emoji, 29), QString(29, u'a'));
    EXPECT_EQ(WithoutOuterBlanks(u" \t Art \n"_s), u"Art"_s);
}

// Extensions match in any letter case and only after a dot, so a bare mp3 has no kind. The enum
// values are pinned (Aac at 0, Wav at 3), so reordering the enum fails here.
TEST(MediaKind, ExtensionPositions) {
    EXPECT_EQ(MediaKindOfFileName(u"a.M4A"_s), MediaKind::Aac);
    EXPECT_EQ(MediaKindOfFileName(u"a.MP3"_s), MediaKind::Mp3);
    EXPECT_EQ(MediaKindOfFileName(u"x.y.mp4"_s), MediaKind::Mpeg4Video);
    EXPECT_EQ(MediaKindOfFileName(u"c.wav"_s), MediaKind::Wav);
    EXPECT_FALSE(MediaKindOfFileName(u"b.txt"_s).has_value());
    EXPECT_FALSE(MediaKindOfFileName(u"mp3"_s).has_value());
    EXPECT_EQ(int(MediaKind::Aac), 0);
    EXPECT_EQ(int(MediaKind::Wav), 3);
}

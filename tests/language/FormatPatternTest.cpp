/*
 * Tests FormatTwoFloats, which takes a pattern, two doubles and a locale and returns an optional
 * string. The first test checks that accepted patterns print like printf, covering flags, width,
 * precision, the e and g forms, infinity, NaN and non-ASCII text. The second checks that the
 * locale's decimal separator is used and that digits are not grouped. The third lists patterns
 * that must give no value at all.
 */
#include "language/FormatPattern.h"

#include <gtest/gtest.h>

using namespace tllang;

namespace {

// The C locale uses '.' and no grouping, so the printf-style expected strings in the first test
// hold exactly.
const QLocale c = QLocale::c();

}  // namespace

// Rounding carries across a digit: 99.95 with "%.1f" becomes "100.0", and 999.999999 with "%.2f"
// becomes "1000.00".
TEST(FormatTwoFloats, FormatsGoodPatternsLikePrintf) {
    const struct {
        const char* pattern;
        double a;
        double b;
        const char* expected;
    } cases[] = {
        {"Capacity: %.2f GB Free: %.2f GB", 30.0, 12.345, "Capacity: 30.00 GB Free: 12.35 GB"},
        {"Capacity: %.2f MB Free: %.2f MB", 999.999999, 0.0, "Capacity: 1000.00 MB Free: 0.00 MB"},
        {"%f|%F", 1.5, 2.0, "1.500000|2.000000"},
        {"%.0f%%, %.1f%%", 37.4, 99.95, "37%, 100.0%"},
        {"[%8.2f][%-8.2f]", 3.14159, -3.14159, "[    3.14][-3.14   ]"},
        {"[%08.2f][%+.1f]", -3.14159, 2.0, "[-0003.14][+2.0]"},
        {"[% .1f][%5.0f]", 2.0, 1234567.0, "[ 2.0][1234567]"},
        {"%.2e %.3E", 12345.678, 0.00012, "1.23e+04 1.200E-04"},
        {"%g %G", 0.0001, 1e20, "0.0001 1E+20"},
        {"%f %f", 1e6, -0.0, "1000000.000000 -0.000000"},
        {"%f %f", std::numeric_limits<double>::infinity(), std::nan(""), "inf nan"},
        {"容量：%.2f GB 可用：%.2f GB", 1.0, 0.5, "容量：1.00 GB 可用：0.50 GB"},
    };
    for (const auto& t : cases) {
        // fromUtf8 is needed because the last pattern and its expected text hold Chinese
        // characters.
        const auto text = FormatTwoFloats(QString::fromUtf8(t.pattern), t.a, t.b, c);
        // ASSERT stops the loop before the empty optional is dereferenced on the next line.
        ASSERT_TRUE(text.has_value()) << t.pattern;
        EXPECT_EQ(*text, QString::fromUtf8(t.expected)) << t.pattern;
    }
}

TEST(FormatTwoFloats, UsesTheDecimalSeparatorOfTheLocaleWithoutGrouping) {
    const QLocale german(QLocale::German, QLocale::Germany);
    // 1234.5 prints as "1234,50" rather than "1.234,50", so only the separator follows the locale.
    EXPECT_EQ(FormatTwoFloats(QStringLiteral("%.2f / %.2f"), 1234.5, -0.25, german),
              QStringLiteral("1234,50 / -0,25"));
}

TEST(FormatTwoFloats, RefusesEveryPatternThatIsNotTwoFloatingPointConversions) {
    // These cover a wrong conversion, a wrong count, arguments taken from the call, length
    // modifiers, positions, a broken conversion, and width or precision past a limit or past
    // integer range.
    const char* bad[] = {
        "%s %f",                            // text conversion
        "%f %n",                            // would write through a pointer
        "%d %f",                            // integer conversion
        "%f %f %f",                         // reads an argument that does not exist
        "%.2f",                             // one conversion only
        "no conversion",                    //
        "",                                 //
        "%*f %f",                           // width from the arguments
        "%.*f %f",                          // precision from the arguments
        "%f %",                             // lone percent at the end
        "%",                                //
        "%lf %f",                           // length modifier
        "%1$f %2$f",                        // positional arguments
        "Capacity: %.2 fGB Free: %.2f GB",  // the blank ends the conversion
        "%1000f %f",                        // absurd width
        "%.100f %f",                        // absurd precision
        "%99999999999999999999f %f",        // width that overflows
        "%f %p",                            // pointer conversion
    };
    for (const char* pattern : bad) {
        EXPECT_FALSE(FormatTwoFloats(QString::fromUtf8(pattern), 1.0, 2.0, c).has_value())
            << pattern;
    }
}

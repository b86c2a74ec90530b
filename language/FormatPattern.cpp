/*
 * The pattern is walked once. Literal characters are copied and "%%" becomes "%". At every other
 * '%', parseConversion reads one conversion and formatNumber formats the next of the two numbers
 * with it. Digits come from QLocale::toString, which takes no width or flags, so the sign and
 * padding are put together here around the unsigned magnitude.
 */
#include "language/FormatPattern.h"

#include <array>
#include <cmath>

namespace tllang {

namespace {

// readNumber refuses anything above these bounds, so a width such as 99999 fails instead of
// producing that many pad characters.
constexpr int maxWidth = 512;
constexpr int maxPrecision = 99;
constexpr int defaultPrecision = 6;

struct Conversion {
    bool leftAlign = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool alternate = false;
    bool zeroPad = false;
    int width = 0;
    // Stays 6 when no '.' is given, as in printf; a '.' with no digits gives 0, because readNumber
    // returns 0 for an empty run.
    int precision = defaultPrecision;
    char kind = 'f';  // f F e E g G
};

// Reads a decimal number at `pos`; nullopt when it exceeds `limit`.
std::optional<int> readNumber(const QString& pattern, qsizetype& pos, int limit) {
    int value = 0;
    // Only ASCII digits count: isDigit also accepts digits of other scripts, and their unicode()
    // minus '0' is not their value.
    while (pos < pattern.size() && pattern[pos].isDigit() && pattern[pos].unicode() < 128) {
        value = value * 10 + (pattern[pos].unicode() - u'0');
        // Checked after every digit, so the value never exceeds limit*10+9 and int cannot
        // overflow; with limit 99, "100" fails at its third digit.
        if (value > limit) return std::nullopt;
        ++pos;
    }
    return value;
}

// Parses one conversion; `pos` is just after the '%' and ends after it.
std::optional<Conversion> parseConversion(const QString& pattern, qsizetype& pos) {
    Conversion conversion;
    // Flags may repeat and come in any order. A leading '0' is taken as a flag, so "%010f" is the
    // zero flag with width 10.
    for (; pos < pattern.size(); ++pos) {
        const char16_t c = pattern[pos].unicode();
        if (c == u'-')
            conversion.leftAlign = true;
        else if (c == u'+')
            conversion.plusSign = true;
        else if (c == u' ')
            conversion.spaceSign = true;
        else if (c == u'#')
            conversion.alternate = true;
        else if (c == u'0')
            conversion.zeroPad = true;
        else
            break;
    }
    const auto width = readNumber(pattern, pos, maxWidth);
    if (!width) return std::nullopt;
    conversion.width = *width;
    if (pos < pattern.size() && pattern[pos] == u'.') {
        ++pos;
        const auto precision = readNumber(pattern, pos, maxPrecision);
        if (!precision) return std::nullopt;
        conversion.precision = *precision;
    }
    // A pattern that ends inside a conversion, such as "50%" or "%5.", is refused here.
    if (pos >= pattern.size()) return std::nullopt;
    const char16_t kind = pattern[pos].unicode();
    static constexpr std::u16string_view kinds = u"fFeEgG";
    if (kinds.find(kind) == std::u16string_view::npos) return std::nullopt;
    conversion.kind = static_cast<char>(kind);
    ++pos;
    return conversion;
}

bool isUpper(char kind) {
    return kind == 'F' || kind == 'E' || kind == 'G';
}

QString magnitudeText(double magnitude, const Conversion& conversion, const QLocale& locale) {
    if (std::isnan(magnitude))
        return isUpper(conversion.kind) ? QStringLiteral("NAN") : QStringLiteral("nan");
    if (std::isinf(magnitude))
        return isUpper(conversion.kind) ? QStringLiteral("INF") : QStringLiteral("inf");
    QLocale plain = locale;
    QLocale::NumberOptions options = QLocale::OmitGroupSeparator;
    if (conversion.alternate) options |= QLocale::IncludeTrailingZeroesAfterDot;
    plain.setNumberOptions(options);
    // QLocale::toString has no 'F', so 'F' is formatted as 'f'; the upper case of nan and inf was
    // already settled above.
    char format = conversion.kind == 'F' ? 'f' : conversion.kind;
    int precision = conversion.precision;
    if ((format == 'g' || format == 'G') && precision == 0)
        precision = 1;  // as printf: %.0g shows one significant digit
    return plain.toString(magnitude, format, precision);
}

QString formatNumber(double value, const Conversion& conversion, const QLocale& locale) {
    // NaN never gets a minus sign, even with its sign bit set; -0.0 does, as printf prints
    // "-0.000000".
    const bool negative = std::signbit(value) && !std::isnan(value);
    QString sign;
    if (negative)
        sign = locale.negativeSign();
    else if (conversion.plusSign)
        sign = locale.positiveSign();
    else if (conversion.spaceSign)
        sign = QStringLiteral(" ");
    const QString digits = magnitudeText(std::fabs(value), conversion, locale);
    // Counted in UTF-16 units: "%8.2f" of -3.5 has sign "-" and digits "3.50", leaving 3 blanks,
    // giving "   -3.50".
    const qsizetype padding = conversion.width - (sign.size() + digits.size());
    if (padding <= 0) return sign + digits;
    if (conversion.leftAlign) return sign + digits + QString(padding, u' ');
    // Because '-' is tested first, it wins over '0'. Zeros go between the sign and the digits in
    // the locale's zero digit; nan and inf get blanks instead.
    if (conversion.zeroPad && std::isfinite(value))
        return sign + QString(padding, locale.zeroDigit().front()) + digits;
    return QString(padding, u' ') + sign + digits;
}

}  // namespace

std::optional<QString> FormatTwoFloats(const QString& pattern, double first, double second,
                                       const QLocale& locale) {
    const std::array<double, 2> numbers{first, second};
    std::size_t used = 0;
    QString result;
    qsizetype pos = 0;
    while (pos < pattern.size()) {
        const QChar c = pattern[pos++];
        if (c != u'%') {
            result += c;
            continue;
        }
        if (pos < pattern.size() && pattern[pos] == u'%') {
            result += u'%';
            ++pos;
            continue;
        }
        const auto conversion = parseConversion(pattern, pos);
        // `used` indexes the next number, so a third conversion is refused even when it parses.
        if (!conversion || used == numbers.size()) return std::nullopt;
        result += formatNumber(numbers[used++], *conversion, locale);
    }
    // Fewer than two conversions also fail, so a pattern cannot leave a number out unnoticed.
    if (used != numbers.size()) return std::nullopt;
    return result;
}

}  // namespace tllang

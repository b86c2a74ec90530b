/*
 * Converts decimal text, doubles and integer fractions to quint32. Text is refused unless it is
 * all ASCII digits and fits; rounding sends ties to the even neighbour and clamps large results.
 */
#include "media/DecimalNumber.h"

#include <cmath>
#include <limits>

namespace tlmedia {

std::optional<quint32> WholeDecimalNumber(QStringView text) {
    if (text.isEmpty()) return std::nullopt;
    quint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Kept in 64 bits and checked after every digit, so "4294967296" is refused before it can
        // wrap.
        if (value > std::numeric_limits<quint32>::max()) return std::nullopt;
    }
    return static_cast<quint32>(value);
}

quint32 WholeDecimalNumberOrZero(QStringView text) {
    return WholeDecimalNumber(text).value_or(0);
}

quint32 RoundHalfEven(double value) {
    // Also false for NaN, so NaN, zero and negatives give 0.
    if (!(value > 0)) return 0;
    const double rounded = std::nearbyint(value);  // default mode: to nearest, ties to even
    if (rounded >= static_cast<double>(std::numeric_limits<quint32>::max()))
        return std::numeric_limits<quint32>::max();
    return static_cast<quint32>(rounded);
}

quint32 DivideRoundHalfEven(quint64 numerator, quint64 denominator) {
    if (denominator == 0) return 0;
    quint64 quotient = numerator / denominator;
    const quint64 twiceRemainder = 2 * (numerator % denominator);
    // 7/2: twice the remainder equals 2 and quotient 3 is odd, giving 4; 5/2 stays 2.
    if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 == 1))
        ++quotient;
    if (quotient > std::numeric_limits<quint32>::max()) return std::numeric_limits<quint32>::max();
    return static_cast<quint32>(quotient);
}

}  // namespace tlmedia

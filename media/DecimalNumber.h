#pragma once

#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace tlmedia {

// How texts from tags and MediaInfo, and real-valued durations, become the
// whole numbers of a track record.

// The value of a text that consists of ASCII digits only (no sign, no blanks,
// no other characters) and fits 32 bits; nothing for any other text, so a date
// such as "2008-05-01" is not the year 2008.
std::optional<quint32> WholeDecimalNumber(QStringView text);

// WholeDecimalNumber, with 0 for a text that is not one.
quint32 WholeDecimalNumberOrZero(QStringView text);

// Nearest whole number, halves to the even neighbour; negative and NaN give 0,
// values beyond 32 bits the largest 32-bit value.
quint32 RoundHalfEven(double value);

// numerator / denominator rounded like RoundHalfEven, without floating point;
// 0 when the denominator is 0.
quint32 DivideRoundHalfEven(quint64 numerator, quint64 denominator);

}  // namespace tlmedia

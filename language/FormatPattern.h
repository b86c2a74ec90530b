#pragma once
#include <QLocale>
#include <QString>

#include <optional>

namespace tllang {

// Formats a printf-style pattern that comes from a language file (the
// capacity texts) with exactly two floating-point numbers. The pattern is
// parsed here and never handed to printf, so a translator's mistake cannot
// crash the program or make it read arguments that were not passed.
//
// Accepted: literal text, "%%", and conversions "%[flags][width][.precision]C"
// with flags from "-+ #0", C one of f F e E g G, width up to 512 and
// precision up to 99. Anything else ("%s", "%n", "%*f", "%lf", "%1$f", a lone
// "%", or not exactly two conversions) gives std::nullopt. Numbers use the
// decimal separator and signs of `locale`, without digit grouping.
std::optional<QString> FormatTwoFloats(const QString& pattern, double first, double second,
                                       const QLocale& locale);

}  // namespace tllang

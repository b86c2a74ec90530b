#include "cli/VisibleText.h"

namespace tlcli {
namespace {

bool IsBidiControl(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

QString Hex(char16_t c, int digits) {
    return QString::number(int(c), 16).toUpper().rightJustified(digits, u'0');
}

}  // namespace

QString VisibleText(const QString& text) {
    QString visible;
    visible.reserve(text.size());
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        // Surrogate halves fall in none of these ranges, so characters beyond the Basic
        // Multilingual Plane pass through intact.
        if (c < 0x20 || c == 0x7F) {
            visible += QStringLiteral("\\x") + Hex(c, 2);
        } else if ((c >= 0x80 && c <= 0x9F) || IsBidiControl(c)) {
            visible += QStringLiteral("\\u") + Hex(c, 4);
        } else {
            visible += qc;
        }
    }
    return visible;
}

}  // namespace tlcli

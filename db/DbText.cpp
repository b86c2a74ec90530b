/*
 * Converts between QString and the file's string encodings: UTF-16LE both ways, UTF-8 on reading
 * only. Decoding stops at the first zero unit or byte. DecodeUtf16Le records whether any surrogate
 * appeared and only then runs RepairSurrogates; EncodeUtf16Le always runs it, so no unpaired
 * surrogate enters or leaves.
 */
#include "db/DbText.h"

namespace tldb {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Keeps surrogate pairs and turns every unpaired surrogate into U+FFFD, in
// place, so no ill-formed UTF-16 leaves the engine (nor reaches the file).
void RepairSurrogates(QString& text) {
    QChar* units = text.data();
    const qsizetype count = text.size();
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t unit = units[i].unicode();
        // A valid pair: step over its low half so it is not replaced.
        if (IsHighSurrogate(unit) && i + 1 < count && IsLowSurrogate(units[i + 1].unicode())) {
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            // For example D800 followed by 0041, or a lone DC00, each become U+FFFD.
            units[i] = QChar(kReplacement);
        }
    }
}

}  // namespace

QString DecodeUtf16Le(const char* bytes, qint64 length) {
    const qint64 unitCount = length / 2;
    // A last odd byte is half a code unit: it can only stand for a damaged character.
    const bool halfUnit = length % 2 != 0;
    // One slot per unit plus one for a half unit; truncate shrinks it when a zero unit comes
    // first.
    QString text(unitCount + (halfUnit ? 1 : 0), Qt::Uninitialized);
    QChar* out = text.data();
    qsizetype used = 0;
    bool surrogates = false;
    for (qint64 i = 0; i < unitCount; ++i) {
        // Low byte first: the bytes 0x41 0x00 give U+0041.
        const auto unit =
            static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                  (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
        if (unit == 0) {
            // Bytes after the terminating zero unit are ignored.
            text.truncate(used);
            if (surrogates) RepairSurrogates(text);
            return text;
        }
        surrogates = surrogates || IsHighSurrogate(unit) || IsLowSurrogate(unit);
        out[used++] = QChar(unit);
    }
    // For example 5 bytes give two units followed by U+FFFD.
    if (halfUnit) out[used++] = QChar(kReplacement);
    if (surrogates) RepairSurrogates(text);
    return text;
}

QString DecodeUtf8(const char* bytes, qint64 length) {
    qint64 end = 0;
    while (end < length && bytes[end] != '\0')
        ++end;
    // QString::fromUtf8 replaces invalid sequences with U+FFFD.
    return QString::fromUtf8(bytes, end);
}

QByteArray EncodeUtf16Le(const QString& text) {
    // Repairs a copy, leaving the caller's text untouched.
    QString repaired = text;
    RepairSurrogates(repaired);
    // Exactly two bytes per code unit, with no terminating zero.
    QByteArray bytes(repaired.size() * 2, '\0');
    for (qsizetype i = 0; i < repaired.size(); ++i) {
        const char16_t unit = repaired.at(i).unicode();
        bytes[2 * i] = static_cast<char>(unit & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(unit >> 8);
    }
    return bytes;
}

bool SameTextIgnoringCase(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

}  // namespace tldb

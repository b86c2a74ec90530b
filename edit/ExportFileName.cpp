#include "edit/ExportFileName.h"

#include "db/ReplaceAll.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace tledit {
namespace {

constexpr int kMaxExtensionBytes = 16;
const QChar kReplacement = u'_';

// Characters FAT and NTFS refuse besides the control characters; '/' and '\'
// would also lead out of the folder.
bool IsRefusedPunctuation(QChar c) {
    return QStringView(u"\\/:*?\"<>|").contains(c);
}

bool IsRefused(QChar c) {
    return c.unicode() < 0x20 || c.category() == QChar::Other_Control || IsRefusedPunctuation(c);
}

// Each refused character, and each half of a broken surrogate pair, becomes "_".
QString ReplaceRefused(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (c.isSurrogate() || IsRefused(c)) {
            out += kReplacement;
        } else {
            out += c;
        }
    }
    return out;
}

// Windows drops trailing dots and blanks from a name, so a name ending in
// them cannot be made there (and "..." would name the folder's parent).
QString TrimTrailingDotsAndBlanks(QString text) {
    while (!text.isEmpty() && (text.back() == u'.' || text.back().isSpace()))
        text.chop(1);
    return text;
}

bool IsDosDeviceName(const QString& stem) {
    static const QStringList plain = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                      QStringLiteral("AUX"), QStringLiteral("NUL")};
    const QString upper = stem.toUpper();
    if (plain.contains(upper)) return true;
    return upper.size() == 4 && (upper.startsWith(u"COM") || upper.startsWith(u"LPT")) &&
           upper.at(3) >= u'1' && upper.at(3) <= u'9';
}

// Windows reserves CON, NUL, COM1 ... also with any extension ("CON.x.mp3").
QString AvoidDosDeviceName(QString base) {
    const qsizetype dot = base.indexOf(u'.');
    const QString stem = base.left(dot < 0 ? base.size() : dot);
    const QString trimmedStem = TrimTrailingDotsAndBlanks(stem);
    if (IsDosDeviceName(trimmedStem)) base.insert(trimmedStem.size(), kReplacement);
    return base;
}

QString MendBase(const QString& base) {
    return AvoidDosDeviceName(TrimTrailingDotsAndBlanks(ReplaceRefused(base)));
}

qsizetype Utf8Size(QStringView text) {
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80) {
            bytes += 1;
        } else if (unit < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
                   QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

// The longest start of `text` ending at a character (grapheme) boundary
// whose UTF-8 form takes at most `budget` bytes.
QString CutToBytes(const QString& text, qsizetype budget) {
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype fitting = 0;
    qsizetype bytes = 0;
    for (qsizetype end = boundaries.toNextBoundary(); end > 0; end = boundaries.toNextBoundary()) {
        bytes += Utf8Size(QStringView(text).sliced(fitting, end - fitting));
        if (bytes > budget) break;
        fitting = end;
    }
    return text.left(fitting);
}

}  // namespace

QString ExportDelimiterForEntry(int entry) {
    switch (entry) {
        case 1:
            return QStringLiteral(" ");
        case 2:
            return QStringLiteral("-");
        case 3:
            return QStringLiteral("_");
        case 4:
            return QStringLiteral("&&");
        default:
            return {};
    }
}

QString RuleBaseName(const ExportNameTexts& texts, const ExportNameRule& rule) {
    QStringList parts;
    for (const NamePart part : rule.parts) {
        switch (part) {
            case NamePart::Title:
                parts << texts.title;
                break;
            case NamePart::Album:
                parts << texts.album;
                break;
            case NamePart::Artist:
                parts << texts.artist;
                break;
            case NamePart::None:
                break;
        }
    }
    return tldb::ReplaceAll(parts.join(rule.delimiter), QStringLiteral("&&"), QStringLiteral("&"));
}

QString ExportExtension(const QString& deviceFileName) {
    const qsizetype dot = deviceFileName.lastIndexOf(u'.');
    if (dot < 0) return {};
    const QString extension = TrimTrailingDotsAndBlanks(ReplaceRefused(deviceFileName.mid(dot)));
    if (extension.size() < 2 || Utf8Size(extension) > kMaxExtensionBytes) return {};
    return extension;
}

QString SafeBaseName(const QString& base, const QString& fallbackBase) {
    QString mended = MendBase(base);
    if (mended.isEmpty()) mended = MendBase(fallbackBase);
    if (mended.isEmpty()) mended = kReplacement;
    return mended;
}

QString FitFileName(const QString& base, const QString& suffix, const QString& extension) {
    const QString tail = suffix + extension;
    if (Utf8Size(base) + Utf8Size(tail) <= kMaxFileNameBytes) return base + tail;
    // The cut may leave a trailing blank or dot that the whole name had inside.
    QString cut = TrimTrailingDotsAndBlanks(CutToBytes(base, kMaxFileNameBytes - Utf8Size(tail)));
    if (cut.isEmpty()) cut = kReplacement;
    return cut + tail;
}

QString CollisionSuffix(int n) {
    return n <= 1 ? QString() : QStringLiteral(" (%1)").arg(n);
}

}  // namespace tledit

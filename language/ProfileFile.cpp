#include "language/ProfileFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <optional>

namespace tllang::profile {
namespace {

// The lines of the file, without line ends. nullopt when it cannot be read.
std::optional<QStringList> readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the end of the last line, not a line of its own
    return lines;
}

// The section name of a "[name]" line; nullopt for any other line.
std::optional<QString> sectionName(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'[')) return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0) return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

bool isComment(const QString& line) {
    return line.trimmed().startsWith(u';');
}

// Blanks around the value go, then one pair of matching enclosing quotes.
QString cleanValue(const QString& raw) {
    QString value = raw.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    if (value.size() > MaxValueLength) {
        value.truncate(MaxValueLength);
        if (value.back().isHighSurrogate()) value.chop(1);  // never leave half a character
    }
    return value;
}

// The key and value of a "key=value" line; nullopt when the line holds no "=".
std::optional<KeyValue> keyValue(const QString& line) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) return std::nullopt;
    return KeyValue{line.left(equals).trimmed(), cleanValue(line.mid(equals + 1))};
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first "[section]" line, or -1.
qsizetype findSection(const QStringList& lines, const QString& section) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (name && sameName(*name, section)) return i;
    }
    return -1;
}

// Index of the first line after the section that starts at `header`.
qsizetype sectionEnd(const QStringList& lines, qsizetype header) {
    qsizetype i = header + 1;
    while (i < lines.size() && !sectionName(lines[i]))
        ++i;
    return i;
}

bool usesCrLf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;  // a new file gets the line ends of the Windows-born files
    const QByteArray bytes = file.readAll();
    return bytes.isEmpty() || bytes.contains("\r\n");
}

bool writeLines(const QString& path, const QStringList& lines, bool crLf) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QString end = crLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QByteArray bytes = (lines.join(end) + end).toUtf8();
    return file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

std::vector<KeyValue> ReadSection(const QString& path, const QString& section) {
    std::vector<KeyValue> entries;
    const auto lines = readLines(path);
    if (!lines) return entries;
    const qsizetype header = findSection(*lines, section);
    if (header < 0) return entries;
    const qsizetype end = sectionEnd(*lines, header);
    qsizetype bufferUsed = 1;  // the zero that ends the list of names
    for (qsizetype i = header + 1; i < end; ++i) {
        if (isComment((*lines)[i])) continue;
        auto entry = keyValue((*lines)[i]);
        if (!entry || entry->first.isEmpty()) continue;
        const qsizetype nameBytes = entry->first.toUtf8().size() + 1;
        if (bufferUsed + nameBytes > KeyNameBufferBytes) break;
        bufferUsed += nameBytes;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

QString ReadString(const QString& path, const QString& section, const QString& key,
                   const QString& fallback) {
    const auto lines = readLines(path);
    if (!lines) return fallback;
    const qsizetype header = findSection(*lines, section);
    if (header < 0) return fallback;
    const qsizetype end = sectionEnd(*lines, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (isComment((*lines)[i])) continue;
        const auto entry = keyValue((*lines)[i]);
        if (entry && sameName(entry->first, key)) return entry->second;
    }
    return fallback;
}

bool WriteString(const QString& path, const QString& section, const QString& key,
                 const QString& value) {
    const bool crLf = usesCrLf(path);
    QStringList lines = readLines(path).value_or(QStringList());
    const QString newLine = key + u'=' + value;
    const qsizetype header = findSection(lines, section);
    if (header < 0) {
        lines << (u'[' + section + u']') << newLine;
        return writeLines(path, lines, crLf);
    }
    const qsizetype end = sectionEnd(lines, header);
    qsizetype lastEntry = header;
    for (qsizetype i = header + 1; i < end; ++i) {
        if (isComment(lines[i]) || lines[i].trimmed().isEmpty()) continue;
        lastEntry = i;
        const auto entry = keyValue(lines[i]);
        if (entry && sameName(entry->first, key)) {
            lines[i] = entry->first + u'=' + value;
            return writeLines(path, lines, crLf);
        }
    }
    lines.insert(lastEntry + 1, newLine);
    return writeLines(path, lines, crLf);
}

}  // namespace tllang::profile

/*
 * Parses mountinfo text into MountEntry records holding device numbers, mount point, file system
 * and source. Lines are split on single spaces, and the kept fields have octal escapes decoded. A
 * mount point seen again replaces its earlier record, so each appears once, at its first position,
 * with its last line's values.
 */
#include "platform/volumes/MountInfo.h"

#include <QFile>
#include <QHash>

#include <optional>

namespace platform {
namespace {

bool isOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// "8:17" -> {8, 17}
bool parseDeviceNumber(const QByteArray& field, MountEntry& entry) {
    const qsizetype colon = field.indexOf(':');
    // A missing colon, or one at index 0, leaves no major number to read.
    if (colon <= 0) return false;
    bool majorOk = false;
    bool minorOk = false;
    entry.major = field.left(colon).toUInt(&majorOk);
    entry.minor = field.mid(colon + 1).toUInt(&minorOk);
    return majorOk && minorOk;
}

// Line layout: id parent major:minor root mountpoint options [optional...] - fstype source
// superoptions
std::optional<MountEntry> parseLine(const QByteArray& line) {
    const QList<QByteArray> fields = line.split(' ');
    // Optional fields (from index 6 on) end at a lone "-".
    const qsizetype separator = fields.indexOf(QByteArray("-"), 6);
    // The "-" must be followed by at least the file system type and source. Shorter lines,
    // including empty ones, are dropped.
    if (separator < 0 || separator + 2 >= fields.size()) return std::nullopt;
    MountEntry entry;
    if (!parseDeviceNumber(fields[2], entry)) return std::nullopt;
    entry.mountPoint = QFile::decodeName(DecodeMountField(fields[4]));
    entry.fileSystem = QFile::decodeName(DecodeMountField(fields[separator + 1]));
    entry.source = QFile::decodeName(DecodeMountField(fields[separator + 2]));
    if (!entry.mountPoint.startsWith(u'/')) return std::nullopt;
    return entry;
}

}  // namespace

QByteArray DecodeMountField(const QByteArray& field) {
    QByteArray decoded;
    decoded.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Only a backslash followed by three octal digits is an escape, and any other backslash is
        // kept. For example, "a\040b" becomes "a b", since 0*64 + 4*8 + 0 = 32.
        const bool escape = field[i] == '\\' && i + 3 < field.size() &&
                            isOctalDigit(field[i + 1]) && isOctalDigit(field[i + 2]) &&
                            isOctalDigit(field[i + 3]);
        if (escape) {
            decoded += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                         (field[i + 3] - '0'));
            i += 3;
        } else {
            decoded += field[i];
        }
    }
    return decoded;
}

QList<MountEntry> ParseMountInfo(const QByteArray& text) {
    QList<MountEntry> entries;
    QHash<QString, qsizetype> positionOfMountPoint;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray& line : lines) {
        std::optional<MountEntry> entry = parseLine(line.trimmed());
        if (!entry) continue;
        const auto known = positionOfMountPoint.constFind(entry->mountPoint);
        if (known != positionOfMountPoint.cend()) {
            // Replacing in place keeps the first position while taking the values of the later
            // line.
            entries[*known] = std::move(*entry);
            continue;
        }
        positionOfMountPoint.insert(entry->mountPoint, entries.size());
        entries.append(std::move(*entry));
    }
    return entries;
}

}  // namespace platform

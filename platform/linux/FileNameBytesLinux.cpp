/*
 * Converts between raw file-name bytes and QString without losing anything. Valid UTF-8 decodes
 * normally. Each byte outside a valid sequence becomes the code unit 0xDC00 plus that byte, and
 * EncodeFileName turns that unit back into the same byte. DisplayFileName swaps those units for
 * the replacement character. For a path holding them, ReadablePath makes a temporary folder with a
 * symbolic link whose name is displayable and whose target is the original bytes, and removes both
 * on destruction. ListFolder and IsFolder pass names through these conversions.
 */
#include "platform/FileNameBytes.h"

#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

namespace platform {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // + the byte (0x80..0xFF)

bool IsEscape(QChar ch) {
    // Only 0xDC80..0xDCFF count, since only bytes 0x80 and up are ever escaped; an ASCII byte
    // always forms a valid one-byte sequence.
    return ch.unicode() >= kEscapeBase + 0x80 && ch.unicode() <= 0xDCFF;
}

// The length of the valid UTF-8 sequence starting at `at`, 0 when none does.
qsizetype ValidSequenceAt(const QByteArray& bytes, qsizetype at) {
    const auto lead = quint8(bytes[at]);
    // The lead byte sets the length, for example 0xE2 gives 3. The decoder below then checks the
    // continuation bytes.
    const qsizetype length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead >= 0x80 && lead < 0xC2) return 0;  // a continuation byte or an overlong lead
    if (lead > 0xF4 || at + length > bytes.size()) return 0;
    // The stateless decoder sees only this slice, so any bad byte in it makes the lead byte alone
    // escaped, and decoding resumes at the next byte. For example, bytes 0xE9 0x41 give 0xDCE9
    // followed by 'A'.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(QByteArrayView(bytes).sliced(at, length));
    return utf8.hasError() ? 0 : length;
}

}  // namespace

QString DecodeFileName(const QByteArray& bytes) {
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = ValidSequenceAt(bytes, at);
        if (length == 0) {
            name += QChar(char16_t(kEscapeBase + quint8(bytes[at])));
            ++at;
            continue;
        }
        name += QString::fromUtf8(bytes.constData() + at, length);
        at += length;
    }
    return name;
}

QByteArray EncodeFileName(const QString& name) {
    // A name with no escape units encodes back to its bytes as plain UTF-8.
    if (!HasEscapedBytes(name)) return name.toUtf8();
    QByteArray bytes;
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!IsEscape(name[i])) continue;
        bytes += QStringView(name).sliced(plainFrom, i - plainFrom).toUtf8();
        // Subtracting the base restores the byte: 0xDCE9 becomes 0xE9.
        bytes += char(name[i].unicode() - kEscapeBase);
        plainFrom = i + 1;
    }
    bytes += QStringView(name).sliced(plainFrom).toUtf8();
    return bytes;
}

bool HasEscapedBytes(const QString& name) {
    for (QChar ch : name) {
        if (IsEscape(ch)) return true;
    }
    return false;
}

QString DisplayFileName(const QString& name) {
    QString shown = name;
    for (QChar& ch : shown) {
        if (IsEscape(ch)) ch = QChar::ReplacementCharacter;
    }
    return shown;
}

ReadablePath::ReadablePath(const QString& path) : path_(path) {
    if (!HasEscapedBytes(path)) return;
    QByteArray folder = QFile::encodeName(TempDir() + QStringLiteral("tracklark-name-XXXXXX"));
    // mkdtemp fills in the XXXXXX in place, so folder holds the created path afterwards. If it
    // fails, path_ stays the original path.
    if (!::mkdtemp(folder.data())) return;
    folder_ = QFile::decodeName(folder);
    const QString link = folder_ + u'/' + DisplayFileName(QFileInfo(path).fileName());
    const QByteArray target = EncodeFileName(QFileInfo(path).absoluteFilePath());
    // If the link cannot be made, path_ stays the original, and the destructor still removes the
    // empty folder.
    if (::symlink(target.constData(), QFile::encodeName(link).constData()) != 0) return;
    link_ = link;
    path_ = link;
}

ReadablePath::~ReadablePath() {
    if (folder_.isEmpty()) return;
    if (!link_.isEmpty()) ::unlink(QFile::encodeName(link_).constData());
    ::rmdir(QFile::encodeName(folder_).constData());
}

std::vector<FolderEntry> ListFolder(const QString& folder) {
    std::vector<FolderEntry> entries;
    const QByteArray folderBytes = EncodeFileName(folder);
    DIR* listing = ::opendir(folderBytes.constData());
    if (listing == nullptr) return entries;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..") continue;
        const QByteArray path = folderBytes + '/' + name;
        struct stat facts {};
        FolderEntry listed;
        listed.name = DecodeFileName(name);
        // lstat looks at the entry itself and stat follows links. So a link to a folder is both
        // isLink and isFolder, and a broken link is isLink only.
        listed.isLink = ::lstat(path.constData(), &facts) == 0 && S_ISLNK(facts.st_mode);
        listed.isFolder = ::stat(path.constData(), &facts) == 0 && S_ISDIR(facts.st_mode);
        entries.push_back(std::move(listed));
    }
    ::closedir(listing);
    return entries;
}

bool IsFolder(const QString& path) {
    struct stat facts {};
    return ::stat(EncodeFileName(path).constData(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

}  // namespace platform

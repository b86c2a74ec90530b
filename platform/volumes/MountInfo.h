#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

// One line of /proc/<pid>/mountinfo, with the fields the device scan needs.
struct MountEntry {
    unsigned major = 0;  // device number of the mounted file system
    unsigned minor = 0;
    QString mountPoint;  // escapes such as "\040" decoded
    QString fileSystem;  // e.g. "vfat"
    QString source;      // e.g. "/dev/sdb1"

    friend bool operator==(const MountEntry&, const MountEntry&) = default;
};

// Parses the whole mountinfo text. Malformed lines are skipped. When a mount
// point occurs more than once only the last mount is kept: it hides the others.
QList<MountEntry> ParseMountInfo(const QByteArray& text);

// Decodes the kernel's octal escapes ("\040" space, "\011" tab, "\012"
// newline, "\134" backslash) of one mountinfo field.
QByteArray DecodeMountField(const QByteArray& field);

}  // namespace platform

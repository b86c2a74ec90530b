#include "db/DeviceKind.h"

#include "platform/ProgramFolder.h"

#include <QFileInfo>

namespace tldb {
namespace {

bool Exists(const QString& root, const QString& relative) {
    return QFileInfo::exists(platform::ResolvePathIgnoringCase(root, relative));
}

}  // namespace

DeviceKind RecogniseDevice(const QString& root) {
    if (Exists(root, QStringLiteral("iPod_Control/iTunes/iTunesDB"))) return DeviceKind::ITunesDb;
    if (Exists(root, QStringLiteral("iPod_Control/iTunes/iTunesSD")))
        return DeviceKind::ShuffleOnly;
    if (Exists(root, QStringLiteral("iTunes_Control"))) return DeviceKind::Ios;
    return DeviceKind::Unknown;
}

QString UnsupportedDeviceReason(DeviceKind kind) {
    switch (kind) {
        case DeviceKind::ShuffleOnly:
            return QStringLiteral(
                "this iPod shuffle keeps its songs in iTunesSD, a format this "
                "program does not read or write");
        case DeviceKind::Ios:
            return QStringLiteral(
                "this is an iOS device (iTunes_Control), whose library this "
                "program does not read or write");
        case DeviceKind::ITunesDb:
        case DeviceKind::Unknown:
            break;
    }
    return {};
}

}  // namespace tldb

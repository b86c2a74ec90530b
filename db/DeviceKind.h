#pragma once
// Devices whose music database is not an iTunesDB this engine can serve: an
// iPod shuffle that keeps only iTunesSD (its own flat format), and iOS
// devices (iTunes_Control, a SQLite library). They are recognised so they can
// be refused with a reason instead of being taken for an empty iPod.
#include <QString>

namespace tldb {

enum class DeviceKind {
    ITunesDb,     // iPod_Control/iTunes/iTunesDB: what the engine reads and writes
    ShuffleOnly,  // iPod_Control/iTunes/iTunesSD without an iTunesDB
    Ios,          // iTunes_Control at the root
    Unknown,      // none of these
};

// Looks at the folder a volume is mounted at (names matched ignoring case).
DeviceKind RecogniseDevice(const QString& root);

// Why the device cannot be used, for the kinds that cannot; empty otherwise.
QString UnsupportedDeviceReason(DeviceKind kind);

}  // namespace tldb

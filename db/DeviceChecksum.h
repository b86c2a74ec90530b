#pragma once
// What a device needs of a database written to it: which checksum scheme its
// firmware checks, and the FireWire GUID that keys hash58. Learnt, in order,
// from iPod_Control/Device/SysInfoExtended (what the device itself reports),
// iPod_Control/Device/SysInfo (its model number, or lines added by hand), and
// the database header's hashing-scheme field (what the last writer used). The
// GUID, when no file names it, is the USB serial number of the device's block
// device: on the models that need hash58 the two are the same.
#include "db/ByteView.h"
#include "db/ChecksumScheme.h"

#include <QByteArray>
#include <QString>

namespace tldb {

// Where the operating system's files are; tests point them at fakes.
struct SystemFiles {
    QString mountInfo = QStringLiteral("/proc/self/mountinfo");
    QString sysRoot = QStringLiteral("/sys");
};

struct DeviceChecksumFacts {
    QString deviceRoot;   // the folder holding iPod_Control; empty for a loose file
    QString modelNumber;  // "B029"; empty when no file names a known model
    QString modelFamily;  // "iPod classic"
    ChecksumScheme scheme = ChecksumScheme::None;
    QString schemeSource;   // e.g. "SysInfoExtended (DBVersion 3)"
    QByteArray guid;        // at least 8 bytes, or empty when none was found
    QString guidSource;     // "SysInfoExtended", "SysInfo", "USB serial number"
    qint64 dbVersion = -1;  // SysInfoExtended's DBVersion, -1 when absent

    // hash58 without a GUID, or a scheme that cannot be computed here.
    bool WritersMustRefuse() const;
};

// The facts for the database `dbFile` holding `database` (only its header is
// read). A loose file (not inside a device's folders) is judged by its header.
DeviceChecksumFacts InspectDeviceChecksum(const QString& dbFile, ByteView database,
                                          const SystemFiles& system = {});

// Why the writers refuse this device, naming the model or scheme and what is
// missing; empty when they may write.
QString WriterRefusal(const DeviceChecksumFacts& facts);

}  // namespace tldb

#pragma once
#include <QString>

namespace tldb {

// How a device checks its database before trusting it. Only hash58 can be
// computed here; hash72 needs a signature the device's firmware supplies and
// hashAB one made by Apple's own code.
enum class ChecksumScheme {
    None,     // older models: no checksum
    Hash58,   // iPod classic, iPod nano 3G and 4G
    Hash72,   // iPod nano 5G, iPod touch 1G-3G, iPhone up to 3GS
    HashAB,   // iPod nano 6G, iPod touch 4G, iPhone 4, iPad
    Unknown,  // a scheme announced that no one documents
};

// "none", "hash58", "hash72", "hashAB", "unknown".
QString ChecksumSchemeName(ChecksumScheme scheme);

// The value of the database header's hashing-scheme field (0x30) as a scheme.
ChecksumScheme SchemeFromHeaderField(quint16 value);

// DBVersion of SysInfoExtended: 0-2 none, 3 hash58, 4 hash72, 5 hashAB.
ChecksumScheme SchemeFromDbVersion(qint64 dbVersion);

}  // namespace tldb

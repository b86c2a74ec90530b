#pragma once
// The database checksum that iPod classic and iPod nano 3G/4G check before
// they show a library: an HMAC-SHA1 over the whole file, keyed by the device's
// FireWire GUID. A database without it (or with a wrong one) looks empty on
// those models.
#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <optional>

namespace tldb {

// Header fields of the checksum (database header offsets).
constexpr qint64 kHashingSchemeField = 0x30;  // 16 bits: 0 none, 1 hash58, 2 hash72, 3 hashAB
constexpr qint64 kHash58Field = 0x58;
constexpr qint64 kHash58Size = 20;
// The header must reach past the checksum field, or the checksum would land in
// the first section.
constexpr qint64 kHash58HeaderBytes = kHash58Field + kHash58Size;
constexpr quint16 kHash58Scheme = 1;

// The GUID as the device files write it: "0x" (optional) and hex digits, two
// per byte. Only the first 8 bytes key the checksum, so fewer is unusable;
// more than 20 bytes is not a GUID. Empty when the text is not such a GUID.
std::optional<QByteArray> ParseFirewireGuid(QStringView text);

// The 20-byte HMAC key derived from the first 8 bytes of `guid`.
QByteArray Hash58Key(QByteArrayView guid);

// The checksum of `database` as the device computes it: over the whole file
// with the hashing-scheme field set to 1 and the database id (0x18-0x1F), the
// fields 0x32-0x45 and the checksum itself (0x58-0x6B) taken as zero.
// `database` must be at least kHash58HeaderBytes long.
QByteArray ComputeHash58(QByteArrayView database, QByteArrayView guid);

// Marks `database` as hash58 (field 0x30) and stores its checksum at 0x58.
// Every other byte stays. Throws DbError::InvalidArgument when the header is
// too short to hold the checksum or the GUID has fewer than 8 bytes.
void WriteHash58(QByteArray& database, QByteArrayView guid);

// True when the file is marked hash58 and carries the checksum for `guid`.
bool HasValidHash58(QByteArrayView database, QByteArrayView guid);

}  // namespace tldb

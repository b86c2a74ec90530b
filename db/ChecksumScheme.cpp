/*
 * Maps checksum schemes to their short names. It also maps the two values that announce a scheme,
 * the database header's hashing-scheme field and the SysInfoExtended DBVersion, to a scheme.
 * Values that match no case map to Unknown.
 */
#include "db/ChecksumScheme.h"

namespace tldb {

QString ChecksumSchemeName(ChecksumScheme scheme) {
    switch (scheme) {
        case ChecksumScheme::None:
            return QStringLiteral("none");
        case ChecksumScheme::Hash58:
            return QStringLiteral("hash58");
        case ChecksumScheme::Hash72:
            return QStringLiteral("hash72");
        case ChecksumScheme::HashAB:
            return QStringLiteral("hashAB");
        case ChecksumScheme::Unknown:
            // Unknown leaves the switch so that the final return also covers values outside the
            // enum.
            break;
    }
    return QStringLiteral("unknown");
}

ChecksumScheme SchemeFromHeaderField(quint16 value) {
    switch (value) {
        case 0:
            return ChecksumScheme::None;
        case 1:
            return ChecksumScheme::Hash58;
        case 2:
            return ChecksumScheme::Hash72;
        case 3:
            return ChecksumScheme::HashAB;
        default:
            return ChecksumScheme::Unknown;
    }
}

ChecksumScheme SchemeFromDbVersion(qint64 dbVersion) {
    // Negative versions and versions above 5 fall through to Unknown.
    if (dbVersion >= 0 && dbVersion <= 2) return ChecksumScheme::None;
    if (dbVersion == 3) return ChecksumScheme::Hash58;
    if (dbVersion == 4) return ChecksumScheme::Hash72;
    if (dbVersion == 5) return ChecksumScheme::HashAB;
    return ChecksumScheme::Unknown;
}

}  // namespace tldb

#include "db/Hash58.h"

#include "db/DbError.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QtEndian>

#include <array>
#include <numeric>

namespace tldb {
namespace {

using ByteTable = std::array<quint8, 256>;

constexpr quint8 RotateLeft(quint8 x, int shift) {
    return static_cast<quint8>((x << shift) | (x >> (8 - shift)));
}

// The key derivation looks bytes up in the AES substitution box and its
// inverse. Both are built here from their definition (inverse in GF(2^8), then
// the affine map) rather than kept as 512 literal bytes: p walks the field by
// powers of 3 while q walks by powers of 3's inverse, so q = 1/p at each step.
constexpr ByteTable MakeSubstitutionBox() {
    ByteTable box{};
    quint8 p = 1;
    quint8 q = 1;
    do {
        p = static_cast<quint8>(p ^ (p << 1) ^ ((p & 0x80) ? 0x1B : 0));
        q = static_cast<quint8>(q ^ (q << 1));
        q = static_cast<quint8>(q ^ (q << 2));
        q = static_cast<quint8>(q ^ (q << 4));
        if (q & 0x80) q = static_cast<quint8>(q ^ 0x09);
        const quint8 affine = static_cast<quint8>(q ^ RotateLeft(q, 1) ^ RotateLeft(q, 2) ^
                                                  RotateLeft(q, 3) ^ RotateLeft(q, 4));
        box[p] = static_cast<quint8>(affine ^ 0x63);
    } while (p != 1);
    box[0] = 0x63;  // 0 has no inverse; the affine map of 0
    return box;
}

constexpr ByteTable Invert(const ByteTable& box) {
    ByteTable inverse{};
    for (int i = 0; i < 256; ++i)
        inverse[box[i]] = static_cast<quint8>(i);
    return inverse;
}

constexpr ByteTable kForwardBox = MakeSubstitutionBox();
constexpr ByteTable kInverseBox = Invert(kForwardBox);
static_assert(kForwardBox[0x00] == 0x63 && kForwardBox[0x53] == 0xED && kForwardBox[0xFF] == 0x16);
static_assert(kInverseBox[0x00] == 0x52 && kInverseBox[0x63] == 0x00);

// The fixed prefix of the key hash, as the firmware has it.
constexpr std::array<quint8, 18> kKeyPrefix = {0x67, 0x23, 0xFE, 0x30, 0x45, 0x33,
                                               0xF8, 0x90, 0x99, 0x21, 0x07, 0xC1,
                                               0xD0, 0x12, 0xB2, 0xA1, 0x07, 0x81};

constexpr int kGuidBytesUsed = 8;
constexpr int kMaxGuidBytes = 20;

// Header ranges taken as zero while hashing.
constexpr qint64 kDatabaseIdField = 0x18;
constexpr qint64 kDatabaseIdSize = 8;
constexpr qint64 kUnknownField = 0x32;
constexpr qint64 kUnknownSize = 20;

// The least common multiple of two GUID bytes; 1 when either is 0.
int PairMultiple(int a, int b) {
    return (a == 0 || b == 0) ? 1 : std::lcm(a, b);
}

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

void RequireGuid(QByteArrayView guid) {
    if (guid.size() < kGuidBytesUsed) {
        throw DbError::InvalidArgument(
            QStringLiteral("a FireWire GUID of %1 bytes cannot key the checksum (8 needed)")
                .arg(guid.size()));
    }
}

// The first kHash58HeaderBytes of the file as they are hashed.
QByteArray PreparedHeader(QByteArrayView database) {
    QByteArray header(database.first(kHash58HeaderBytes).toByteArray());
    header.replace(kDatabaseIdField, kDatabaseIdSize, QByteArray(kDatabaseIdSize, '\0'));
    header.replace(kUnknownField, kUnknownSize, QByteArray(kUnknownSize, '\0'));
    header.replace(kHash58Field, kHash58Size, QByteArray(kHash58Size, '\0'));
    header[kHashingSchemeField] = static_cast<char>(kHash58Scheme & 0xFF);
    header[kHashingSchemeField + 1] = static_cast<char>(kHash58Scheme >> 8);
    return header;
}

}  // namespace

std::optional<QByteArray> ParseFirewireGuid(QStringView text) {
    QStringView digits = text.trimmed();
    if (digits.startsWith(u"0x", Qt::CaseInsensitive)) digits = digits.mid(2);
    if (digits.size() % 2 != 0 || digits.size() < 2 * kGuidBytesUsed ||
        digits.size() > 2 * kMaxGuidBytes) {
        return std::nullopt;
    }
    QByteArray guid;
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        const int high = HexDigit(digits[i]);
        const int low = HexDigit(digits[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        guid.append(static_cast<char>(high << 4 | low));
    }
    return guid;
}

QByteArray Hash58Key(QByteArrayView guid) {
    RequireGuid(guid);
    QByteArray mixed;
    for (int pair = 0; pair < kGuidBytesUsed / 2; ++pair) {
        const int multiple = PairMultiple(static_cast<quint8>(guid[2 * pair]),
                                          static_cast<quint8>(guid[2 * pair + 1]));
        const int high = (multiple >> 8) & 0xFF;
        const int low = multiple & 0xFF;
        for (int half : {high, low}) {
            mixed.append(static_cast<char>(kForwardBox[half]));
            mixed.append(static_cast<char>(kInverseBox[half]));
        }
    }
    QCryptographicHash sha1(QCryptographicHash::Sha1);
    sha1.addData(QByteArrayView(reinterpret_cast<const char*>(kKeyPrefix.data()),
                                static_cast<qsizetype>(kKeyPrefix.size())));
    sha1.addData(mixed);
    return sha1.result();
}

QByteArray ComputeHash58(QByteArrayView database, QByteArrayView guid) {
    if (database.size() < kHash58HeaderBytes) {
        throw DbError::InvalidArgument(
            QStringLiteral("a database of %1 bytes is too short to hold a checksum")
                .arg(database.size()));
    }
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha1, Hash58Key(guid));
    hmac.addData(PreparedHeader(database));
    const QByteArrayView rest = database.sliced(kHash58HeaderBytes);
    hmac.addData(rest.data(), rest.size());
    return hmac.result();
}

void WriteHash58(QByteArray& database, QByteArrayView guid) {
    RequireGuid(guid);
    if (database.size() < 8 ||
        qFromLittleEndian<quint32>(database.constData() + 4) < kHash58HeaderBytes) {
        throw DbError::InvalidArgument(
            QStringLiteral("the database header is shorter than %1 bytes, so it has no room for "
                           "the checksum the device needs")
                .arg(kHash58HeaderBytes));
    }
    const QByteArray hash = ComputeHash58(database, guid);
    database[kHashingSchemeField] = static_cast<char>(kHash58Scheme & 0xFF);
    database[kHashingSchemeField + 1] = static_cast<char>(kHash58Scheme >> 8);
    database.replace(kHash58Field, kHash58Size, hash);
}

bool HasValidHash58(QByteArrayView database, QByteArrayView guid) {
    if (database.size() < kHash58HeaderBytes || guid.size() < kGuidBytesUsed) return false;
    if (qFromLittleEndian<quint16>(database.data() + kHashingSchemeField) != kHash58Scheme)
        return false;
    return database.sliced(kHash58Field, kHash58Size) == ComputeHash58(database, guid);
}

}  // namespace tldb

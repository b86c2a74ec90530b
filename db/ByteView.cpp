#include "db/ByteView.h"

#include "db/DbError.h"

#include <cstring>

namespace tldb {

void ByteView::Require(qint64 pos, qint64 length, const char* what) const {
    if (!Contains(pos, length)) {
        throw DbError::Damaged(
            pos, QStringLiteral("%1 of %2 bytes reaches past the end of the file (%3 bytes)")
                     .arg(QLatin1String(what))
                     .arg(length)
                     .arg(size_));
    }
}

// Little-endian reads assembled byte by byte: no alignment or host-order assumptions.
quint8 ByteView::U8(qint64 pos) const {
    Require(pos, 1);
    return static_cast<quint8>(data_[pos]);
}

quint16 ByteView::U16(qint64 pos) const {
    Require(pos, 2);
    const auto* p = reinterpret_cast<const unsigned char*>(data_ + pos);
    return static_cast<quint16>(p[0] | (p[1] << 8));
}

quint32 ByteView::U32(qint64 pos) const {
    Require(pos, 4);
    const auto* p = reinterpret_cast<const unsigned char*>(data_ + pos);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

quint64 ByteView::U64(qint64 pos) const {
    Require(pos, 8);
    return quint64(U32(pos)) | (quint64(U32(pos + 4)) << 32);
}

const char* ByteView::Data(qint64 pos, qint64 length) const {
    Require(pos, length);
    return data_ + pos;
}

QByteArray ByteView::Bytes(qint64 pos, qint64 length) const {
    return QByteArray(Data(pos, length), length);
}

bool ByteView::HasTag(qint64 pos, const char* tag) const {
    return Contains(pos, 4) && std::memcmp(data_ + pos, tag, 4) == 0;
}

}  // namespace tldb

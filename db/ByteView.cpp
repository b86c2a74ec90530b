/*
 * Gives bounds-checked reads from a byte buffer of known size. Each accessor checks its range
 * first and throws DbError::Damaged with the offset when the read would run past the end.
 */
#include "db/ByteView.h"

#include "db/DbError.h"

#include <cstring>

namespace tldb {

void ByteView::ThrowOutside(qint64 pos, qint64 length, const char* what) const {
    throw DbError::Damaged(
        pos, QStringLiteral("%1 of %2 bytes reaches past the end of the file (%3 bytes)")
                 .arg(QLatin1String(what))
                 .arg(length)
                 .arg(size_));
}

quint64 ByteView::U64(qint64 pos) const {
    Require(pos, 8);
    // The word at pos becomes the low 32 bits and the word at pos + 4 the high 32 bits.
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
    // Returns false instead of throwing when fewer than four bytes remain.
    return Contains(pos, 4) && std::memcmp(data_ + pos, tag, 4) == 0;
}

}  // namespace tldb

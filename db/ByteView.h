#pragma once
#include <QByteArray>
#include <QtGlobal>

namespace tldb {

// A read-only window on the bytes of a database held in memory. Every read is
// bounds-checked and little-endian; a read outside the bytes throws
// DbError::Damaged naming the offset. The view does not own the bytes: it is
// invalidated when its buffer changes size (DbEditBuffer::Insert/Remove).
class ByteView {
public:
    ByteView() = default;
    ByteView(const char* data, qint64 size) : data_(data), size_(size) {}
    explicit ByteView(const QByteArray& bytes) : data_(bytes.constData()), size_(bytes.size()) {}

    qint64 size() const { return size_; }
    bool Contains(qint64 pos, qint64 length) const {
        return pos >= 0 && length >= 0 && pos <= size_ && length <= size_ - pos;
    }
    // Throws DbError::Damaged unless [pos, pos + length) lies inside the bytes.
    // The check and the small reads are inline: the walkers call them for
    // every field of every chunk, and out of line the calls cost more than
    // the reads.
    void Require(qint64 pos, qint64 length, const char* what = "field") const {
        if (!Contains(pos, length)) [[unlikely]]
            ThrowOutside(pos, length, what);
    }

    // Little-endian reads assembled byte by byte: no alignment or host-order
    // assumptions.
    quint8 U8(qint64 pos) const {
        Require(pos, 1);
        return static_cast<quint8>(data_[pos]);
    }
    quint16 U16(qint64 pos) const {
        Require(pos, 2);
        const auto* p = reinterpret_cast<const unsigned char*>(data_ + pos);
        return static_cast<quint16>(p[0] | (p[1] << 8));
    }
    quint32 U32(qint64 pos) const {
        Require(pos, 4);
        const auto* p = reinterpret_cast<const unsigned char*>(data_ + pos);
        return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
    }
    quint64 U64(qint64 pos) const;
    // Checked access to `length` bytes at `pos`.
    const char* Data(qint64 pos, qint64 length) const;
    QByteArray Bytes(qint64 pos, qint64 length) const;
    // True when the four bytes at pos spell `tag` ("mhit", "mhod", ...); false
    // when they differ or lie outside the bytes.
    bool HasTag(qint64 pos, const char* tag) const;

private:
    [[noreturn]] void ThrowOutside(qint64 pos, qint64 length, const char* what) const;

    const char* data_ = nullptr;
    qint64 size_ = 0;
};

}  // namespace tldb

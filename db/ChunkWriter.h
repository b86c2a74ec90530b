#pragma once
// The one way the engine writes chunks: append little-endian integers, tags,
// zeros and texts; open a chunk, set its fields by their offsets from its
// start, and close it, which fills its TotalSize with what it came to hold.
// Builders of new chunks (tracks, playlists, items, index tables, an empty
// database) write through this, so byte order and sizes are decided once.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <span>

namespace tldb {

// Where an open (or written) chunk begins in the writer's bytes.
struct ChunkMark {
    qint64 start = 0;
};

class ChunkWriter {
public:
    ChunkWriter() = default;
    explicit ChunkWriter(qint64 expectedSize);

    void AppendU8(quint8 value);
    void AppendU16(quint16 value);
    void AppendU32(quint32 value);
    void AppendU64(quint64 value);
    // Many at once (an index chunk's entries): one growth, no per-value append.
    void AppendU32s(std::span<const quint32> values);
    void AppendTag(const char* tag);  // four characters, e.g. "mhod"
    void AppendZeros(qint64 count);
    void AppendBytes(QByteArrayView bytes);
    // The UTF-16LE form of `text` (EncodeUtf16Le), without a terminator.
    void AppendUtf16Text(const QString& text);

    // Appends `fixedBytes` zero bytes (at least 12) with the tag at 0 and
    // HeaderSize at 4; its TotalSize waits for Close. A list chunk is never
    // closed: its offset 8 is a member count, set with SetU32.
    ChunkMark Open(const char* tag, quint32 headerSize, qint64 fixedBytes);
    ChunkMark Open(const char* tag, quint32 headerSize) {
        return Open(tag, headerSize, headerSize);
    }
    // The same, its `fixedBytes` first taken from `carried` (an older chunk's
    // first bytes, at most `fixedBytes`; zeros behind them), then tag and HeaderSize.
    ChunkMark OpenOver(QByteArrayView carried, const char* tag, quint32 headerSize,
                       qint64 fixedBytes);
    // TotalSize (offset 8) = the bytes from the chunk's start to the end so far.
    void Close(ChunkMark chunk);

    // Fields of a chunk already appended, by their offset from its start.
    void SetU8(ChunkMark chunk, qint64 offset, quint8 value);
    void SetU16(ChunkMark chunk, qint64 offset, quint16 value);
    void SetU32(ChunkMark chunk, qint64 offset, quint32 value);
    void SetU64(ChunkMark chunk, qint64 offset, quint64 value);
    void SetBytes(ChunkMark chunk, qint64 offset, QByteArrayView bytes);
    quint16 U16(ChunkMark chunk, qint64 offset) const;

    // A string data chunk of 40 + 2n bytes: "mhod", HeaderSize 24, TotalSize,
    // DataType, 8 zero bytes, then 1, StringSize, 1, 0 and the UTF-16LE text.
    void AppendStringData(quint32 dataType, const QString& text);

    qint64 Size() const { return bytes_.size(); }
    const QByteArray& Written() const { return bytes_; }
    QByteArray Take() { return std::move(bytes_); }

private:
    QByteArray bytes_;
};

// One string data chunk on its own (ChunkWriter::AppendStringData).
QByteArray BuildStringDataChunk(quint32 dataType, const QString& text);

}  // namespace tldb

/*
 * Builds database bytes in a growing QByteArray, little-endian throughout. Callers append fields
 * and raw bytes, or open a chunk with Open or OpenOver, which write a zeroed fixed part holding
 * the tag and HeaderSize. They then append the chunk's children and Close it, which stores
 * TotalSize as the bytes written since it opened. The Set* methods patch fields of a chunk by
 * offset from its ChunkMark, and AppendStringData writes a whole UTF-16LE string data chunk this
 * way.
 */
#include "db/ChunkWriter.h"

#include "db/DbLayout.h"
#include "db/DbText.h"

#include <QtEndian>

#include <cstring>

namespace tldb {

namespace {

// Writes the value little-endian whatever the host's byte order.
template <typename T>
void Append(QByteArray& bytes, T value) {
    char little[sizeof(T)];
    qToLittleEndian<T>(value, little);
    bytes.append(little, sizeof(T));
}

template <typename T>
void Set(QByteArray& bytes, qint64 pos, T value) {
    // Checked only in debug builds; a patch must target bytes already appended.
    Q_ASSERT(pos >= 0 && pos + qint64(sizeof(T)) <= bytes.size());
    qToLittleEndian<T>(value, bytes.data() + pos);
}

}  // namespace

ChunkWriter::ChunkWriter(qint64 expectedSize) {
    // Reserving the expected size up front spares repeated reallocation while chunks are appended.
    bytes_.reserve(expectedSize);
}

void ChunkWriter::AppendU8(quint8 value) {
    bytes_.append(char(value));
}
void ChunkWriter::AppendU16(quint16 value) {
    Append(bytes_, value);
}
void ChunkWriter::AppendU32(quint32 value) {
    Append(bytes_, value);
}
void ChunkWriter::AppendU64(quint64 value) {
    Append(bytes_, value);
}

void ChunkWriter::AppendU32s(std::span<const quint32> values) {
    const qint64 start = Size();
    // The buffer grows once for all values, which are then written in place, four bytes each.
    bytes_.resize(start + 4 * qint64(values.size()));
    char* out = bytes_.data() + start;
    for (quint32 value : values) {
        qToLittleEndian<quint32>(value, out);
        out += 4;
    }
}

void ChunkWriter::AppendTag(const char* tag) {
    Q_ASSERT(std::strlen(tag) == 4);
    bytes_.append(tag, 4);
}

void ChunkWriter::AppendZeros(qint64 count) {
    bytes_.append(count, '\0');
}

void ChunkWriter::AppendBytes(QByteArrayView bytes) {
    bytes_.append(bytes);
}

void ChunkWriter::AppendUtf16Text(const QString& text) {
    bytes_.append(EncodeUtf16Le(text));
}

ChunkMark ChunkWriter::Open(const char* tag, quint32 headerSize, qint64 fixedBytes) {
    return OpenOver({}, tag, headerSize, fixedBytes);
}

ChunkMark ChunkWriter::OpenOver(QByteArrayView carried, const char* tag, quint32 headerSize,
                                qint64 fixedBytes) {
    // The carried bytes fill the start of the fixed part and zeros the rest; the tag and
    // HeaderSize then overwrite their offsets, so carried values there are replaced.
    Q_ASSERT(fixedBytes >= layout::kChunkStartBytes && carried.size() <= fixedBytes);
    const ChunkMark chunk{Size()};
    AppendBytes(carried);
    AppendZeros(fixedBytes - carried.size());
    SetBytes(chunk, layout::kTag, QByteArrayView(tag, 4));
    SetU32(chunk, layout::kHeaderSize, headerSize);
    return chunk;
}

void ChunkWriter::Close(ChunkMark chunk) {
    // TotalSize counts everything appended since Open, so a chunk must be closed only after all
    // its children are written, inner chunks before outer ones.
    SetU32(chunk, layout::kTotalSize, quint32(Size() - chunk.start));
}

void ChunkWriter::SetU8(ChunkMark chunk, qint64 offset, quint8 value) {
    Set(bytes_, chunk.start + offset, value);
}
void ChunkWriter::SetU16(ChunkMark chunk, qint64 offset, quint16 value) {
    Set(bytes_, chunk.start + offset, value);
}
void ChunkWriter::SetU32(ChunkMark chunk, qint64 offset, quint32 value) {
    Set(bytes_, chunk.start + offset, value);
}
void ChunkWriter::SetU64(ChunkMark chunk, qint64 offset, quint64 value) {
    Set(bytes_, chunk.start + offset, value);
}

void ChunkWriter::SetBytes(ChunkMark chunk, qint64 offset, QByteArrayView bytes) {
    Q_ASSERT(chunk.start + offset + bytes.size() <= Size());
    std::memcpy(bytes_.data() + chunk.start + offset, bytes.data(), std::size_t(bytes.size()));
}

quint16 ChunkWriter::U16(ChunkMark chunk, qint64 offset) const {
    return qFromLittleEndian<quint16>(bytes_.constData() + chunk.start + offset);
}

void ChunkWriter::AppendStringData(quint32 dataType, const QString& text) {
    // The fixed part ends where the text begins, so the text appended next lies right behind the
    // string header.
    const ChunkMark chunk = Open("mhod", layout::kDataHeaderBytes, layout::kStringText);
    SetU32(chunk, layout::kDataType, dataType);
    SetU32(chunk, layout::kStringEncoding, layout::kUtf16Encoding);
    SetU32(chunk, layout::kStringAlwaysOne, 1);
    AppendUtf16Text(text);
    // StringSize is measured from the bytes actually appended, so it matches whatever
    // EncodeUtf16Le produced.
    SetU32(chunk, layout::kStringSize, quint32(Size() - chunk.start - layout::kStringText));
    Close(chunk);
}

QByteArray BuildStringDataChunk(quint32 dataType, const QString& text) {
    ChunkWriter writer;
    writer.AppendStringData(dataType, text);
    return writer.Take();
}

}  // namespace tldb

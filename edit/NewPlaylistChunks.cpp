#include "edit/NewPlaylistChunks.h"

#include "db/DbLayout.h"
#include "db/DbText.h"

#include <QtEndian>

namespace tledit {

namespace layout = tldb::layout;

namespace {

constexpr qint64 kColumnChunkBytes = 648;

template <typename T>
void Put(QByteArray& bytes, qint64 pos, T value) {
    qToLittleEndian<T>(value, bytes.data() + pos);
}

}  // namespace

QByteArray BuildColumnChunk() {
    QByteArray chunk(kColumnChunkBytes, '\0');
    chunk.replace(0, 4, "mhod");
    Put<quint32>(chunk, layout::kHeaderSize, layout::kDataHeaderBytes);
    Put<quint32>(chunk, layout::kTotalSize, kColumnChunkBytes);
    Put<quint32>(chunk, layout::kDataType, layout::kColumnOrPositionType);
    Put<quint16>(chunk, 40, 130);
    Put<quint16>(chunk, 42, 1);
    Put<quint32>(chunk, 44, 20);
    Put<quint32>(chunk, 48, 9);
    Put<quint32>(chunk, 52, 7);
    Put<quint16>(chunk, 56, 1);
    Put<quint16>(chunk, 58, 35);
    return chunk;
}

QByteArray BuildNewPlaylist(const QString& title, quint32 createdAt, quint8 masterFlag) {
    const QByteArray titleChunk = tldb::BuildStringDataChunk(layout::kTitleType, title);
    const QByteArray columnChunk = BuildColumnChunk();
    QByteArray header(layout::kNewPlaylistHeaderSize, '\0');
    header.replace(0, 4, "mhyp");
    Put<quint32>(header, layout::kHeaderSize, layout::kNewPlaylistHeaderSize);
    Put<quint32>(header, layout::kTotalSize,
                 quint32(header.size() + titleChunk.size() + columnChunk.size()));
    Put<quint32>(header, layout::kPlaylistDataCount, 2);
    Put<quint32>(header, layout::kPlaylistItemCount, 0);
    Put<quint8>(header, layout::kPlaylistMasterFlag, masterFlag);
    Put<quint32>(header, 24, createdAt);           // creation time
    Put<quint64>(header, 32, quint64(createdAt));  // the same, 64 bits
    Put<quint32>(header, 40, 1);
    Put<quint16>(header, 44, 1);
    return header + titleChunk + columnChunk;
}

}  // namespace tledit

/*
 * Writes a new, empty playlist: the playlist header with its counts, master flag and creation
 * time, followed by its title chunk and a column chunk of fixed view settings, both inside the
 * playlist chunk.
 */
#include "edit/NewPlaylistChunks.h"

#include "db/DbLayout.h"

namespace tledit {

namespace layout = tldb::layout;

namespace {

// The column chunk (view settings), the same for every new playlist.
void AppendColumnChunk(tldb::ChunkWriter& writer) {
    const tldb::ChunkMark chunk =
        writer.Open("mhod", layout::kDataHeaderBytes, layout::kColumnSettings);
    writer.SetU32(chunk, layout::kDataType, layout::kColumnOrPositionType);
    // The view settings every new playlist starts with.
    writer.AppendU16(130);
    writer.AppendU16(1);
    writer.AppendU32(20);
    writer.AppendU32(9);
    writer.AppendU32(7);
    writer.AppendU16(1);
    writer.AppendU16(35);
    // Pads from the last value written up to the column chunk's fixed length, measured from the
    // chunk's start, so the chunk always comes out kColumnChunkBytes long.
    writer.AppendZeros(layout::kColumnChunkBytes - (writer.Size() - chunk.start));
    writer.Close(chunk);
}

}  // namespace

void AppendNewPlaylistChunks(tldb::ChunkWriter& writer, const QString& title, quint32 createdAt,
                             quint8 masterFlag) {
    const tldb::ChunkMark playlist = writer.Open("mhyp", layout::kNewPlaylistHeaderSize);
    // DataCount 2 matches the two data chunks appended below, the title and the column chunk;
    // ItemCount is 0 because a new playlist holds no tracks.
    writer.SetU32(playlist, layout::kPlaylistDataCount, 2);
    writer.SetU32(playlist, layout::kPlaylistItemCount, 0);
    writer.SetU8(playlist, layout::kPlaylistMasterFlag, masterFlag);
    writer.SetU32(playlist, layout::kPlaylistCreatedTime, createdAt);
    writer.SetU64(playlist, layout::kPlaylistCreatedTime64, quint64(createdAt));
    writer.SetU32(playlist, layout::kPlaylistStringCount, 1);
    writer.SetU16(playlist, layout::kPlaylistSortOrder, 1);
    writer.AppendStringData(layout::kTitleType, title);
    AppendColumnChunk(writer);
    // Closed only after both data chunks are appended, so they lie inside the playlist chunk.
    writer.Close(playlist);
}

QByteArray BuildNewPlaylist(const QString& title, quint32 createdAt, quint8 masterFlag) {
    tldb::ChunkWriter writer;
    AppendNewPlaylistChunks(writer, title, createdAt, masterFlag);
    return writer.Take();
}

}  // namespace tledit

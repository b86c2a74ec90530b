#pragma once
// The chunks of a new, empty playlist: the playlist chunk (108-byte header),
// its title chunk and the 648-byte column chunk, back to back;
// 108 + (40 + 2n) + 648 bytes for a title of n UTF-16 units.
#include "db/ChunkWriter.h"

#include <QByteArray>
#include <QString>

namespace tledit {

// `createdAt` is a Mac time stamp (MacTimeNow), `masterFlag` 1 makes it the
// master playlist of an empty database.
void AppendNewPlaylistChunks(tldb::ChunkWriter& writer, const QString& title, quint32 createdAt,
                             quint8 masterFlag = 0);
QByteArray BuildNewPlaylist(const QString& title, quint32 createdAt, quint8 masterFlag = 0);

}  // namespace tledit

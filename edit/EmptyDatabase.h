#pragma once
// An empty device database, for a folder that has none: the database header,
// the track section with an empty track list, then a playlist section of type
// 3 and one of type 2, each holding only the master playlist.
#include "db/DbError.h"
#include "db/DbLayout.h"

#include <QByteArray>
#include <QString>

namespace tledit {

inline const QString kDefaultMasterPlaylistName = QStringLiteral("iPod");
// The header of a database for a device that checks a checksum: long enough to
// hold the checksum fields (libgpod writes this length).
constexpr quint32 kChecksummedDbHeaderSize = 188;

// The database bytes. `createdAt` stamps the master playlists (Mac time);
// `databaseId` fills the header's 64-bit database id (offset 24).
QByteArray BuildEmptyDatabase(const QString& masterName, quint32 createdAt, quint64 databaseId,
                              quint32 headerSize = tldb::layout::kNewDbHeaderSize);

struct InitResult {
    QString dbFile;          // the database created
    int foldersCreated = 0;  // music folders F00 to F39 that did not exist yet
    QString backupFile;      // the replaced database's copy (replaceExisting only)
};

// Creates ROOT/iPod_Control/iTunes/iTunesDB and the music folders
// ROOT/iPod_Control/Music/F00 to F39 (folders that exist in any letter case
// are used as they are). Refuses (InvalidArgument) when a database exists
// there in any letter case, when ROOT is not a folder, or when the name is
// empty or too long for a playlist title. The database is written atomically
// under the device's writer lock and created exclusively: of two inits at once
// one creates it and the other is refused.
// With `replaceExisting`, an existing database is first copied to
// "<database>.before-init-<yyyyMMdd-HHmmss>" and then replaced, the way every
// writer commits.
// A device the writers cannot serve (DeviceChecksum.h) is refused; on a device
// that checks hash58 the database gets room for the checksum and is sealed.
tldb::DbStatus InitDeviceDatabase(const QString& root, const QString& masterName,
                                  InitResult& result, bool replaceExisting = false);

}  // namespace tledit

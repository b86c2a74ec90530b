#pragma once
#include "db/ByteView.h"
#include "db/Catalogue.h"
#include "db/DbError.h"

#include <QString>
#include <QStringList>

#include <vector>

// The readers that build the catalogue from a database file. Each reads the
// file whole within its own call (ReadDbFile), walks it in memory and holds
// nothing open afterwards. None throws: failures come back as a DbStatus.
namespace tldb {

// Status text for a database ReadPlaylistNames cannot walk (a Translate key).
inline const QString kUnsupportedIpodMessage = QStringLiteral("Sorry ! Can not support your iPod!");

// Refills `playlistNames` and `ordinaryPlaylists` from every section of type 2
// after the first section (the last such section wins). Without such a section
// both lists keep what they held. On any failure (the file cannot be read or
// walked) the status carries userMessageKey = kUnsupportedIpodMessage: the
// caller then clears DbPath and shows Translate(key); the lists keep what the
// walk put into them.
DbStatus ReadPlaylistNames(const QString& dbFile, QStringList& playlistNames,
                           QStringList& ordinaryPlaylists);
DbStatus ReadPlaylistNames(const QString& dbFile, Catalogue& catalogue);

// Refills `songList`, `songIds` and `fileTypeNames` from the track section.
// On failure the lists hold the records read so far.
DbStatus ReadCatalogue(const QString& dbFile, std::vector<TSongInfo>& songList,
                       QStringList& songIds, QStringList& fileTypeNames);
DbStatus ReadCatalogue(const QString& dbFile, Catalogue& catalogue);

// Replaces `trackIds` with the track ids (decimal texts, item order) of the
// first playlist titled exactly `title` in the first type-2 section after the
// track section, and sets `ordinaryPlaylistShown` for it. When no playlist has
// the title, `trackIds` is empty and the flag is unchanged. Podcast group
// header items (they name no track) are left out.
DbStatus ReadPlaylistTrackIds(const QString& dbFile, const QString& title, QStringList& trackIds,
                              bool& ordinaryPlaylistShown);
DbStatus ReadPlaylistTrackIds(const QString& dbFile, const QString& title, QStringList& trackIds,
                              Catalogue& catalogue);

// The same walks over bytes already in memory; these throw DbError (fuzzing,
// benchmarks, and engine code that has the bytes already).
void ReadPlaylistNamesFrom(ByteView bytes, QStringList& playlistNames,
                           QStringList& ordinaryPlaylists);
void ReadCatalogueFrom(ByteView bytes, std::vector<TSongInfo>& songList, QStringList& songIds,
                       QStringList& fileTypeNames);
void ReadPlaylistTrackIdsFrom(ByteView bytes, const QString& title, QStringList& trackIds,
                              bool& ordinaryPlaylistShown);

}  // namespace tldb

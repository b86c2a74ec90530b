#pragma once
#include "db/ByteView.h"
#include "db/DbError.h"
#include "db/DbResult.h"
#include "db/TSongInfo.h"

#include <QString>
#include <QStringList>

#include <vector>

// The readers that build the catalogue from a database. Each returns what it
// read; the file forms read the file whole within their own call (DbFileBytes),
// walk it in memory and hold nothing open afterwards. The file forms never
// throw (failures come back with their error kind and offset); the forms over
// bytes already in memory throw DbError.
namespace tldb {

// Some tools write the master playlist without a title chunk. The readers
// below list such a master under `untitledMaster` (the caller's name for the
// device) and find it by that title; when it is empty the master is left out,
// as any playlist without a title is.

// The playlist titles of the last section of type 2 after the first section
// (real files list the same playlists in each such section).
struct PlaylistTitles {
    bool sectionFound = false;  // no such section: the lists are empty
    QStringList all;            // every listed playlist, master included, in file order
    QStringList ordinary;       // titles of the ordinary playlists, in file order
    QString master;             // the title the master is listed under; null: not listed
};
PlaylistTitles ReadPlaylistTitlesFrom(ByteView bytes, const QString& untitledMaster = {});
DbResult<PlaylistTitles> ReadPlaylistTitles(const QString& dbFile,
                                            const QString& untitledMaster = {});

// The tracks of the track section in file order (none without that section).
struct TrackList {
    std::vector<TSongInfo> songs;
    QStringList songIds;        // TrackIdText of every track
    QStringList fileTypeNames;  // distinct file types; case-different texts count once
};
TrackList ReadTrackListFrom(ByteView bytes);
DbResult<TrackList> ReadTrackList(const QString& dbFile);

// The items of the first playlist listed under exactly `title` in the first
// type-2 section after the track section. Podcast group header items (they
// name no track) are left out.
struct PlaylistItems {
    bool found = false;     // a playlist has the title
    bool ordinary = false;  // that playlist is ordinary
    QStringList trackIds;   // decimal texts, item order
};
PlaylistItems ReadPlaylistItemsFrom(ByteView bytes, const QString& title,
                                    const QString& untitledMaster = {});
DbResult<PlaylistItems> ReadPlaylistItems(const QString& dbFile, const QString& title,
                                          const QString& untitledMaster = {});

}  // namespace tldb

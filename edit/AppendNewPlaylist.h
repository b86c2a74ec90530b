#pragma once
// A new, empty playlist with a generated name ("NewiPod" + n, the first that
// no playlist bears, letter case ignored), appended at the end of each
// playlist section (one copy per section, each with its own time stamp).
#include "db/DbEditBuffer.h"
#include "db/DbError.h"

#include <QString>
#include <QStringList>

namespace tledit {

// "NewiPod0", "NewiPod1", ...: the first that equals none of `existingTitles`
// without regard to letter case.
QString ChooseNewPlaylistName(const QStringList& existingTitles);

// Every playlist title of the playlist sections, in file order.
QStringList CurrentPlaylistTitles(tldb::ByteView bytes);

struct NewPlaylistResult {
    QString name;             // the name chosen
    int sectionsWritten = 0;  // 0: no track section, nothing written
};

// Throws DbError.
NewPlaylistResult AppendNewPlaylistIn(tldb::DbEditBuffer& buffer);

tldb::DbStatus AppendNewPlaylist(const QString& dbFile, NewPlaylistResult& result);

}  // namespace tledit

#pragma once
#include "cli/DbDump.h"

#include <QByteArray>
#include <QString>

namespace tlcli {

// {"playlists": [{"title", "master", "ordinary", "track_ids"}...],
//  "tracks": [{"id", "title", "album", "artist", "genre", "comment",
//              "composer", "file_type", "location", "size", "rating"}...]}
// Keys may be added later; none is ever removed or renamed.
QByteArray DumpToJson(const DbDump& dump);

// The same as two aligned text tables, for people.
QString DumpToTable(const DbDump& dump);

}  // namespace tlcli

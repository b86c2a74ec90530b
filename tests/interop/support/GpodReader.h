#pragma once
#include "tests/interop/support/GpodSummary.h"

#include <QString>

namespace gpodtest {

// Parses `file` with itdb_parse_file into plain tracks and playlists
// (playlist members as track ids, in libgpod's item order; libgpod drops items
// naming no track and reads section 3 when the file has one). Returns an
// empty text on success, else libgpod's error.
QString ParseWithGpod(const QString& file, GpodDatabase& parsed);

}  // namespace gpodtest

#pragma once
#include "core/CatalogueReads.h"

#include <QString>

namespace tlcore {

// Why the writers will refuse to change a device, in the engine's words
// (naming the model or scheme and what is missing); empty when they accept
// it. The window stays read-only for such a device; browsing is unaffected.
//
// For a bound database file: a checksum the device needs that cannot be
// computed here (hash58 without a GUID, a newer scheme), or a header that
// counts sections the file does not hold. Reads the file (once per job, with
// the catalogue's reads); nothing is written.
QString DatabaseWriteRefusal(DatabaseFile& file);
// For a device folder without a database: an iPod shuffle (iTunesSD only) or
// an iOS device, whose libraries are not an iTunesDB.
QString DeviceWriteRefusal(const QString& deviceRoot);

}  // namespace tlcore

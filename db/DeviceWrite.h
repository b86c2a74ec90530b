#pragma once
// What writing a database to its device takes beyond the edit itself. Before
// the edit: refuse a device the writers cannot serve (a checksum that cannot
// be computed, hash58 without a GUID), refuse a header that counts sections
// the file does not hold, and merge the device's Play Counts. At the commit:
// the checksum, computed last over the finished bytes, inside the same atomic
// replacement. After it: retire the merged Play Counts.
#include "db/ByteView.h"
#include "db/DeviceChecksum.h"

#include <QByteArray>
#include <QString>

namespace tldb {

class DbEditBuffer;

struct DeviceCommit {
    QByteArray hash58Guid;     // not empty: the commit seals the bytes with hash58
    QString mergedPlayCounts;  // not empty: retired once the commit has succeeded
};

// Throws DbError::Damaged when the header counts more sections than the file
// holds: the readers show what is there, but a rewrite would make the loss
// permanent.
void RequireEverySection(ByteView database);

// The checks and the merge above, for a buffer just loaded from its file.
// Throws DbError::InvalidArgument (with WriterRefusal's reason) or
// DbError::Damaged; the file is untouched then. A damaged Play Counts file is
// not merged and is left where it is, with a warning on the log.
DeviceCommit PrepareDeviceWrite(DbEditBuffer& buffer, const SystemFiles& system = {});

// Seals `bytes` as the device needs (nothing when no checksum is needed).
void SealForDevice(QByteArray& bytes, const DeviceCommit& commit);

// After the new database is in place: renames the merged Play Counts file to
// "Play Counts.bak" (or, failing that, removes it) and forgets it, so a later
// commit of the same buffer does not retire it again. Throws DbError::Io when
// the file stays, since the next reader would count its plays twice.
void FinishDeviceCommit(DeviceCommit& commit);

}  // namespace tldb

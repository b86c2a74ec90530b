/*
 * Works out why the writers would refuse a database file or a device folder, from the engine's
 * checksum inspection, its section check and its device recognition.
 */
#include "core/WriteRefusal.h"

#include "db/DbError.h"
#include "db/DbFileAccess.h"
#include "db/DeviceChecksum.h"
#include "db/DeviceKind.h"
#include "db/DeviceWrite.h"

namespace tlcore {

QString DatabaseWriteRefusal(DatabaseFile& file) {
    QString refusal;
    const tldb::DbStatus read = tldb::CatchDbError([&] {
        const tldb::ByteView bytes = file.bytes();
        refusal = tldb::WriterRefusal(tldb::InspectDeviceChecksum(file.path(), bytes));
        // The sections are checked only when the checksum allows writing; a missing one throws and
        // is caught below.
        if (refusal.isEmpty()) tldb::RequireEverySection(bytes);
    });
    // A file that cannot be read at all is the readers' to report.
    if (!read && read.kind == tldb::DbErrorKind::Damaged && refusal.isEmpty())
        refusal = read.message;
    return refusal;
}

QString DeviceWriteRefusal(const QString& deviceRoot) {
    return tldb::UnsupportedDeviceReason(tldb::RecogniseDevice(deviceRoot));
}

}  // namespace tlcore

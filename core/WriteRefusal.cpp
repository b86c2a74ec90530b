#include "core/WriteRefusal.h"

#include "db/DbError.h"
#include "db/DbFileAccess.h"
#include "db/DeviceChecksum.h"
#include "db/DeviceKind.h"
#include "db/DeviceWrite.h"

namespace tlcore {

QString DatabaseWriteRefusal(const QString& dbPath) {
    QString refusal;
    const tldb::DbStatus read = tldb::CatchDbError([&] {
        const tldb::DbFileBytes bytes = tldb::DbFileBytes::Read(dbPath);
        refusal = tldb::WriterRefusal(tldb::InspectDeviceChecksum(dbPath, bytes.View()));
        if (refusal.isEmpty()) tldb::RequireEverySection(bytes.View());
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

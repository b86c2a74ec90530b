/*
 * Holds the steps every writer takes before editing. HasChecksum reads the header's hashing-scheme
 * field. RequireSoundDatabase refuses structurally damaged files. OpenDatabaseForWriting runs, in
 * order: the inside-device check, the writer lock, loading, the damage check, device-write
 * preparation and clearing abandoned copies.
 */
#include "edit/WritableDatabase.h"

#include "db/DbCheck.h"
#include "db/DbError.h"
#include "db/DbLayout.h"
#include "db/DeviceWrite.h"
#include "db/DeviceWriteLock.h"
#include "db/InsideDevice.h"
#include "edit/CopyJournal.h"

#include <memory>

namespace tledit {

bool HasChecksum(tldb::ByteView bytes) {
    // A buffer too short to hold the header-size field counts as carrying no checksum.
    if (!bytes.Contains(tldb::layout::kHeaderSize, 4)) return false;
    const quint32 headerSize = bytes.U32(tldb::layout::kHeaderSize);
    // The field exists only in headers that reach past it (0x30 and 0x31).
    if (headerSize <= tldb::layout::kDbHashingScheme + 1 ||
        !bytes.Contains(tldb::layout::kDbHashingScheme, 2))
        return false;
    return bytes.U16(tldb::layout::kDbHashingScheme) != 0;
}

void RequireSoundDatabase(tldb::ByteView bytes, const QString& dbFile) {
    std::vector<tldb::DbProblem> problems = tldb::CheckDatabase(bytes);
    // Problems that are not structural are dropped first, so the count in the message covers only
    // structural ones.
    std::erase_if(problems, [](const tldb::DbProblem& problem) { return !problem.structural; });
    if (problems.empty()) return;
    const tldb::DbProblem& first = problems.front();
    // Walk errors arrive as "damaged database at offset N (0x..): what".
    const qsizetype colon = first.message.indexOf(QStringLiteral("): "));
    // "damaged database at offset 100 (0x64): bad size" becomes "bad size". Messages of any other
    // form are kept whole.
    const QString what =
        first.message.startsWith(QStringLiteral("damaged database at offset")) && colon >= 0
            ? first.message.mid(colon + 3)
            : first.message;
    throw tldb::DbError::Damaged(
        first.offset, QStringLiteral("%1 (%2 problem%3 in all, see tracklark-db check); %4 was "
                                     "left unchanged")
                          .arg(what)
                          .arg(problems.size())
                          .arg(problems.size() == 1 ? "" : "s")
                          .arg(dbFile));
}

tldb::DbEditBuffer OpenDatabaseForWriting(const QString& dbFile) {
    tldb::RequireDatabaseInsideDevice(dbFile);  // before the lock file is made beside it
    // Shared so the buffer can keep the lock alive after this function returns. It is taken before
    // Load, so the bytes read are already covered.
    auto lock = std::make_shared<tldb::DeviceWriteLock>(dbFile);
    tldb::DbEditBuffer buffer = tldb::DbEditBuffer::Load(dbFile);
    buffer.HoldLock(std::move(lock));
    // Damage is checked with the lock held and before PrepareDeviceWrite is given the buffer.
    RequireSoundDatabase(buffer.View(), dbFile);
    buffer.SetDeviceCommit(tldb::PrepareDeviceWrite(buffer));
    // Runs last, on bytes already known to be structurally sound.
    ClearAbandonedCopies(dbFile, buffer.View());
    return buffer;
}

}  // namespace tledit

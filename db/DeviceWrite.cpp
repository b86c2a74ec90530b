#include "db/DeviceWrite.h"

#include "db/ChunkTree.h"
#include "db/DbEditBuffer.h"
#include "db/DbError.h"
#include "db/Hash58.h"
#include "db/PlayCounts.h"

#include <QFile>
#include <QtDebug>

namespace tldb {

void RequireEverySection(ByteView database) {
    const DbHeaderRef header = ReadDbHeader(database);
    const std::size_t present = ListSections(database).size();
    if (present < header.sectionCount) {
        throw DbError::Damaged(
            0, QStringLiteral("the header counts %1 sections, the file holds %2; it is not "
                              "rewritten so that the missing ones can still be recovered")
                   .arg(header.sectionCount)
                   .arg(present));
    }
}

DeviceCommit PrepareDeviceWrite(DbEditBuffer& buffer, const SystemFiles& system) {
    const DeviceChecksumFacts facts = InspectDeviceChecksum(buffer.Path(), buffer.View(), system);
    if (const QString refusal = WriterRefusal(facts); !refusal.isEmpty()) {
        throw DbError::InvalidArgument(
            QStringLiteral("%1; %2 was left unchanged").arg(refusal, buffer.Path()));
    }
    RequireEverySection(buffer.View());
    DeviceCommit commit;
    if (facts.scheme == ChecksumScheme::Hash58) commit.hash58Guid = facts.guid;
    const QString playCounts = FindPlayCountsFile(buffer.Path());
    if (playCounts.isEmpty()) return commit;
    const PlayCountsParse parsed = ReadPlayCountsFile(playCounts);
    if (!parsed.entries) {
        qWarning().noquote() << parsed.warning;
        return commit;
    }
    MergePlayCounts(buffer, *parsed.entries);
    commit.mergedPlayCounts = playCounts;
    return commit;
}

void SealForDevice(QByteArray& bytes, const DeviceCommit& commit) {
    if (!commit.hash58Guid.isEmpty()) WriteHash58(bytes, commit.hash58Guid);
}

void FinishDeviceCommit(DeviceCommit& commit) {
    if (commit.mergedPlayCounts.isEmpty()) return;
    const QString playCounts = std::exchange(commit.mergedPlayCounts, QString());
    try {
        RetirePlayCounts(playCounts);
    } catch (const DbError& renameFailed) {
        if (!QFile::remove(playCounts)) {
            throw DbError::Io(playCounts,
                              QStringLiteral("the database was written with its plays merged, "
                                             "but this file stays and would count them again: %1")
                                  .arg(renameFailed.message()));
        }
    }
}

}  // namespace tldb

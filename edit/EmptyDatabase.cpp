/*
 * Creates a device database from nothing. It checks the master name and the root, and refuses a
 * checksum scheme the writer cannot produce. It then creates iPod_Control, iTunes, Music and the
 * music subfolders, and builds an image with an empty track section and two playlist sections that
 * each hold only the master playlist. The image is sealed with Hash58 when the device uses it,
 * then committed under a write lock. An existing database is refused unless replacing is asked
 * for, and then a timestamped copy is kept first.
 */
#include "edit/EmptyDatabase.h"

#include "db/ChunkWriter.h"
#include "db/DatabaseCommit.h"
#include "db/DbFileAccess.h"
#include "db/DbLayout.h"
#include "db/DeviceChecksum.h"
#include "db/DeviceDatabasePath.h"
#include "db/DeviceWriteLock.h"
#include "db/Hash58.h"
#include "db/InsideDevice.h"
#include "db/MacTime.h"
#include "edit/MusicFolder.h"
#include "edit/NewPlaylistChunks.h"
#include "edit/WriterInputs.h"
#include "platform/AtomicReplace.h"
#include "platform/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace tledit {

namespace layout = tldb::layout;

namespace {

// A section chunk around a list chunk (`listTag`) holding the master playlist, or nothing.
void AppendSection(tldb::ChunkWriter& writer, quint32 type, const char* listTag,
                   const QString* masterName, quint32 createdAt) {
    const tldb::ChunkMark section = writer.Open("mhsd", layout::kNewSectionHeaderSize);
    writer.SetU32(section, layout::kSectionType, type);
    const tldb::ChunkMark list = writer.Open(listTag, layout::kNewListHeaderSize);
    // The track list gets a count of 0; each playlist list gets 1, for the master playlist written
    // next.
    writer.SetU32(list, layout::kListCount, masterName ? 1 : 0);
    if (masterName) AppendNewPlaylistChunks(writer, *masterName, createdAt, 1);
    writer.Close(section);
}

// Makes `root`/`name` (or the entry of that name in any letter case) a folder.
QString EnsureFolder(const QString& root, const QString& name, int* created) {
    // An existing entry is reused in whatever letter case it has; only a missing one is created
    // and counted in `created`.
    QString path = platform::FindEntryIgnoringCase(root, name);
    if (path.isEmpty()) {
        path = QDir(root).filePath(name);
        if (!QDir().mkdir(path))
            throw tldb::DbError::Io(path, QStringLiteral("cannot create the folder"));
        if (created) ++*created;
    } else if (!QFileInfo(path).isDir()) {
        throw tldb::DbError::InvalidArgument(
            QStringLiteral("%1 exists and is not a folder").arg(path));
    }
    return path;
}

void RequireMasterName(const QString& masterName) {
    if (masterName.isEmpty())
        throw tldb::DbError::InvalidArgument(QStringLiteral("the master playlist needs a name"));
    // Beyond being non-empty, the name must pass the same rules as any playlist title.
    RequirePlaylistTitle(masterName);
}

}  // namespace

QByteArray BuildEmptyDatabase(const QString& masterName, quint32 createdAt, quint64 databaseId,
                              quint32 headerSize) {
    tldb::ChunkWriter writer;
    const tldb::ChunkMark header = writer.Open("mhbd", headerSize);
    writer.SetU32(header, layout::kDbAlwaysOne, 1);
    writer.SetU32(header, layout::kDbVersion, layout::kNewDbVersion);
    // Three sections follow, in this order: tracks, podcasts, playlists.
    writer.SetU32(header, layout::kDbSectionCount, 3);
    writer.SetU64(header, layout::kDbId, databaseId);
    AppendSection(writer, layout::kTrackSectionType, "mhlt", nullptr, createdAt);
    // The podcast and playlist sections each start with their own copy of the same master
    // playlist.
    AppendSection(writer, layout::kPodcastSectionType, "mhlp", &masterName, createdAt);
    AppendSection(writer, layout::kPlaylistSectionType, "mhlp", &masterName, createdAt);
    writer.Close(header);
    return writer.Take();
}

namespace {

// Copies the database about to be replaced beside it, never over another copy.
QString KeepCopyOf(const QString& dbFile) {
    // The suffix is the local time to the second; keepExisting makes the copy fail rather than
    // overwrite one made in the same second, and the whole init then stops.
    const QString backup = dbFile + QStringLiteral(".before-init-") +
                           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    platform::ReplaceOptions options;
    options.keepExisting = true;
    if (const auto failure = platform::CopyFileAtomically(dbFile, backup, options)) {
        throw tldb::DbError::Io(backup,
                                QStringLiteral("cannot keep a copy of the database (%1): %2")
                                    .arg(platform::ReplaceStepName(failure->step), failure->why));
    }
    return backup;
}

[[noreturn]] void RefuseExisting(const QString& dbFile) {
    throw tldb::DbError::InvalidArgument(
        QStringLiteral("%1 already exists; init never touches an existing database (--force "
                       "replaces it and keeps a copy)")
            .arg(dbFile));
}

// Nothing is created through a link that leads off the device.
void RequireFoldersInsideDevice(const QString& root) {
    // Every path that init may create or replace is checked before any folder is made.
    tldb::RequireInsideDevice(root, tldb::DeviceDatabaseFile(root));
    for (int i = 0; i < kMusicFolderCount; ++i)
        tldb::RequireInsideDevice(root, MusicFolderPath(root, MusicFolderName(i)));
}

}  // namespace

tldb::DbStatus InitDeviceDatabase(const QString& root, const QString& masterName,
                                  InitResult& result, bool replaceExisting) {
    return tldb::CatchDbError([&] {
        RequireMasterName(masterName);
        if (!QFileInfo(root).isDir()) {
            throw tldb::DbError::InvalidArgument(QStringLiteral("%1 is not a folder").arg(root));
        }
        RequireFoldersInsideDevice(root);
        const QString existing = tldb::DeviceDatabaseFile(root);
        // This first refusal comes before anything is created on the device.
        if (QFileInfo::exists(existing) && !replaceExisting) RefuseExisting(existing);
        // Asked before anything is created: the device files sit beside the
        // database to be, and a database to be replaced is not trusted to tell.
        const tldb::DeviceChecksumFacts device = tldb::InspectDeviceChecksum(
            QDir(root).filePath(QStringLiteral("iPod_Control/iTunes/iTunesDB")), {});
        if (const QString refusal = tldb::WriterRefusal(device); !refusal.isEmpty())
            throw tldb::DbError::InvalidArgument(refusal + QStringLiteral("; nothing was created"));
        // A Hash58 device gets the larger checksummed header, and its hash is written into the
        // finished image with the device's guid.
        const bool sealed = device.scheme == tldb::ChecksumScheme::Hash58;
        const QString control = EnsureFolder(root, QStringLiteral("iPod_Control"), nullptr);
        const QString itunes = EnsureFolder(control, QStringLiteral("iTunes"), nullptr);
        const QString music = EnsureFolder(control, QStringLiteral("Music"), nullptr);
        result.foldersCreated = 0;
        for (int i = 0; i < kMusicFolderCount; ++i)
            EnsureFolder(music, MusicFolderName(i), &result.foldersCreated);
        // An existing database is replaced at the path found; otherwise the new file goes into the
        // iTunes folder just ensured.
        result.dbFile = QFileInfo::exists(existing)
                            ? existing
                            : QDir(itunes).filePath(QStringLiteral("iTunesDB"));
        // The lock lasts until the lambda ends, covering the second existence check, the backup
        // and the commit.
        const tldb::DeviceWriteLock lock(result.dbFile);
        const std::optional<tldb::FileIdentity> replaced = tldb::IdentityOfFile(result.dbFile);
        // Checked again under the lock, so a file that appeared after the first check is still
        // refused.
        if (replaced && !replaceExisting) RefuseExisting(result.dbFile);
        if (replaced) result.backupFile = KeepCopyOf(result.dbFile);
        // The creation time is the current Mac time and the database id a random 64-bit value.
        QByteArray bytes = BuildEmptyDatabase(
            masterName, tldb::MacTimeNow(), QRandomGenerator::global()->generate64(),
            sealed ? kChecksummedDbHeaderSize : layout::kNewDbHeaderSize);
        if (sealed) tldb::WriteHash58(bytes, device.guid);
        try {
            tldb::CommitDatabase(result.dbFile, bytes,
                                 replaced ? tldb::ReplacedDatabase::LoadedFile(*replaced)
                                          : tldb::ReplacedDatabase::NoFile());
        } catch (const tldb::DbError&) {
            // When no file existed at the start but one exists after a failed commit, the error
            // reported is the existing-database refusal instead of the commit's error.
            if (!replaced && QFileInfo::exists(result.dbFile)) RefuseExisting(result.dbFile);
            throw;
        }
    });
}

}  // namespace tledit

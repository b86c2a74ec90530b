#include "edit/AddFilesToDevice.h"

#include "db/DbFileAccess.h"
#include "db/InsideDevice.h"
#include "db/MacTime.h"
#include "edit/CopyJournal.h"
#include "edit/CopyToDevice.h"
#include "edit/DeviceFileName.h"
#include "edit/MusicFolder.h"
#include "edit/NewTrackFromMedia.h"
#include "edit/PendingTracks.h"
#include "edit/PlaylistSections.h"
#include "edit/WritableDatabase.h"
#include "media/MediaFacts.h"
#include "media/MediaKind.h"
#include "platform/AtomicReplace.h"
#include "platform/FileNameBytes.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <optional>

namespace tledit {

int AddBatchResult::AddedCount() const {
    int count = 0;
    for (const AddedFile& file : files)
        count += file.outcome == AddOutcome::Added ? 1 : 0;
    return count;
}

namespace {

// Audio the device can play: the kind's reader found its frames or format, and
// a rate and a length (AAC and MPEG-4 give no rate).
bool IsPlayable(const tlmedia::MediaFacts& facts) {
    const bool rated = facts.sampleRate > 0 || facts.kind == tlmedia::MediaKind::Aac ||
                       facts.kind == tlmedia::MediaKind::Mpeg4Video;
    return facts.valid && rated && facts.durationMs > 0;
}

// AddProgress with nothing overridden, for callers that pass none.
AddProgress& SilentProgress() {
    static AddProgress silent;
    return silent;
}

// One run of a batch: the loaded database, the music folder and the slice of
// tracks not committed yet.
class BatchRun {
public:
    BatchRun(const AddBatch& batch, const AddEnvironment& environment, AddBatchResult& result)
        : batch_(batch),
          environment_(environment),
          result_(result),
          progress_(environment.progress ? *environment.progress : SilentProgress()),
          random_(environment.random ? *environment.random : SystemRandomSource()),
          freeBytes_(environment.freeBytes ? environment.freeBytes : DriveFreeBytesProbe()),
          folderPath_(MusicFolderPath(batch.deviceRoot, batch.folderName)) {}

    void Run();

private:
    bool LoadDatabase();
    bool Cancelled() const { return environment_.cancel && environment_.cancel->load(); }
    void AddOne(std::size_t index);
    std::optional<QString> CopyOntoDevice(const QString& source, qint64 size);
    bool CommitDue() const;
    bool CommitSlice();
    void Refuse(std::size_t index, AddOutcome outcome, const QString& fileName);

    const AddBatch& batch_;
    const AddEnvironment& environment_;
    AddBatchResult& result_;
    AddProgress& progress_;
    RandomSource& random_;
    FreeBytesProbe freeBytes_;
    QString folderPath_;
    qint64 databaseSize_ = 0;  // when the batch began; for the free space check
    std::optional<DeviceFolderNames> folderNames_;  // read when the first file is copied
    std::optional<CopyJournal> journal_;            // made when the first file is copied
    PendingTracks pending_;
    QElapsedTimer sliceTimer_;
};

void BatchRun::Run() {
    if (!LoadDatabase()) return;
    for (std::size_t index = 0; index < result_.files.size(); ++index) {
        if (Cancelled()) {
            result_.cancelled = true;
            break;
        }
        AddOne(index);
        if (CommitDue() && !CommitSlice()) break;
    }
    if (result_.cancelled) {
        pending_.Discard(result_.files);
    } else if (result_.status && !pending_.IsEmpty()) {
        CommitSlice();
    }
    if (journal_) journal_->Forget();
    progress_.Finished();
    progress_.DiskInfoChanged();
}

// A database that cannot be loaded, is refused (a checksum) or has no track
// list is left alone: nothing is copied or written. The device is not held
// while files are copied; each slice takes it again for its commit.
bool BatchRun::LoadDatabase() {
    result_.status = tldb::CatchDbError([&] {
        if (!environment_.fileTypeText)
            throw tldb::DbError::InvalidArgument(QStringLiteral("no file type texts given"));
        // The music folder must not lead off the device either.
        tldb::RequireInsideDevice(batch_.deviceRoot, folderPath_);
        const tldb::DbEditBuffer buffer = OpenDatabaseForWriting(batch_.dbFile);
        if (!FindWriterSections(buffer.View()).trackSection) {
            throw tldb::DbError::InvalidArgument(
                QStringLiteral("%1: the database has no track list").arg(batch_.dbFile));
        }
        databaseSize_ = buffer.Size();
    });
    return bool(result_.status);
}

void BatchRun::AddOne(std::size_t index) {
    // A name that is not UTF-8 is read and copied through a link named as a
    // person sees it, so every reader can open it.
    const platform::ReadablePath readable(batch_.files[int(index)]);
    const QString& source = readable.Path();
    const QFileInfo info(source);
    const QString name = info.fileName();
    const std::optional<tlmedia::MediaKind> kind = tlmedia::MediaKindOfFileName(name);
    if (!kind) {
        result_.files[index].outcome = AddOutcome::Unsupported;
        return;
    }
    if (!info.isFile()) return Refuse(index, AddOutcome::NotCopied, name);
    const qint64 size = info.size();
    // Read before copying: a file without audio never reaches the device, and
    // a reader stopped on the way (at its time limit) leaves nothing there.
    const tlmedia::MediaFacts facts =
        tlmedia::ReadMediaFacts(source, *kind, environment_.mediaReading);
    if (!IsPlayable(facts)) return Refuse(index, AddOutcome::NotPlayable, name);

    progress_.DiskInfoChanged();
    const qint64 databaseSize = databaseSize_ + pending_.EstimatedGrowth();
    if (!HasRoom(freeBytes_(batch_.deviceRoot), RoomNeededFor(size, databaseSize))) {
        return Refuse(index, AddOutcome::NotEnoughSpace, name);
    }
    progress_.Adding(name);
    const std::optional<QString> deviceName = CopyOntoDevice(source, size);
    if (!deviceName) return Refuse(index, AddOutcome::NotCopied, name);
    progress_.DiskInfoChanged();
    progress_.Copied(name);

    if (pending_.IsEmpty()) sliceTimer_.start();
    pending_.Add(index,
                 NewTrackFromMedia(facts, environment_.fileTypeText(*kind),
                                   DeviceLocation(batch_.folderName, *deviceName), size),
                 folderPath_ + u'/' + *deviceName);
}

// The device file's name when the whole file arrived under it.
std::optional<QString> BatchRun::CopyOntoDevice(const QString& source, qint64 size) {
    const tldb::DbStatus ready = tldb::CatchDbError([&] {
        if (!journal_) journal_.emplace(batch_.dbFile);
    });
    if (!ready) return std::nullopt;
    if (!folderNames_) {
        if (!EnsureMusicFolder(folderPath_)) return std::nullopt;
        folderNames_.emplace(folderPath_);
    }
    const std::optional<QString> deviceName =
        ChooseDeviceFileName(random_, QFileInfo(source).fileName(), *folderNames_);
    if (!deviceName) return std::nullopt;
    const QString target = folderPath_ + u'/' + *deviceName;
    // In the journal before its first byte is written.
    const tldb::DbStatus recorded = tldb::CatchDbError(
        [&] { journal_->Record(DeviceLocation(batch_.folderName, *deviceName), target); });
    if (!recorded || !CopyMusicFileToDevice(source, target, size, environment_.cancel))
        return std::nullopt;
    folderNames_->Add(*deviceName);
    return deviceName;
}

bool BatchRun::CommitDue() const {
    if (pending_.IsEmpty()) return false;
    return pending_.Count() >= environment_.filesPerCommit ||
           sliceTimer_.elapsed() >= environment_.commitInterval.count();
}

// False when the commit failed: the batch stops there.
bool BatchRun::CommitSlice() {
    // The copies were not synced one by one; they reach the device before the
    // database that names them.
    const tldb::DbStatus flushed = tldb::CatchDbError([&] {
        if (const std::optional<QString> why = platform::SyncFileSystem(folderPath_)) {
            throw tldb::DbError::Io(folderPath_,
                                    QStringLiteral("cannot flush the copied files: %1").arg(*why));
        }
    });
    if (!flushed) {
        result_.status = flushed;
        pending_.Discard(result_.files);
        if (journal_) journal_->Forget();
        return false;
    }
    result_.status = pending_.Commit(
        batch_.dbFile, batch_.targetPlaylist, [] { return tldb::MacTimeNow(); }, result_.files);
    if (const auto committed = tldb::IdentityOfFile(batch_.dbFile)) databaseSize_ = committed->size;
    if (journal_) journal_->Forget();  // committed, or removed by the failed commit
    return bool(result_.status);
}

void BatchRun::Refuse(std::size_t index, AddOutcome outcome, const QString& fileName) {
    result_.files[index].outcome = outcome;
    progress_.Refused(outcome, fileName);
}

}  // namespace

AddBatchResult AddFilesToDevice(const AddBatch& batch, const AddEnvironment& environment) {
    AddBatchResult result;
    for (const QString& file : batch.files) {
        AddedFile added;
        added.source = file;
        result.files.push_back(added);
    }
    BatchRun(batch, environment, result).Run();
    return result;
}

}  // namespace tledit

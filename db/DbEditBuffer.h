#pragma once
#include "db/ByteView.h"
#include "db/DbFileAccess.h"
#include "db/DeviceWrite.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tldb {

// A whole database in memory, edited and then committed all or nothing.
//
//   DbEditBuffer buffer = DbEditBuffer::Load(dbFile);
//   ... find positions through ChunkTree on buffer.View() ...
//   buffer.InsertWithin(playlist.End(), item, {0, section.start, playlist.start});
//   buffer.AddToCount(playlist.start + layout::kPlaylistItemCount, +1);
//   buffer.Commit();   // atomic replace of dbFile
//
// Every byte not named by an edit is kept. Positions are file offsets of the
// buffer as it is now: an Insert or Remove shifts what lies behind it, so Refs
// read before it that lie behind the edit point are stale. Any edit may move
// the bytes in memory: take View() afresh after editing.
// Edits throw DbError (InvalidArgument for positions outside the buffer,
// Damaged for a size or count pushed below 0 or above 32 bits); a buffer whose
// edit threw is not to be committed. The file changes only in Commit, and
// only when it is still the file that was loaded.
class DbEditBuffer {
public:
    // Reads the file in one read; the file is not held open. Its identity is
    // kept for Commit.
    static DbEditBuffer Load(const QString& dbFile);
    // Bytes from elsewhere: Commit replaces whatever `dbFile` is then.
    DbEditBuffer(QByteArray bytes, QString dbFile);

    // Keeps `lock` (a DeviceWriteLock) for as long as the buffer lives, so a
    // writer holds the device from loading to committing.
    void HoldLock(std::shared_ptr<void> lock) { lock_ = std::move(lock); }

    ByteView View() const { return ByteView(bytes_); }
    const QByteArray& Bytes() const { return bytes_; }
    qint64 Size() const { return bytes_.size(); }
    const QString& Path() const { return path_; }
    bool IsModified() const { return modified_; }

    // Overwrites bytes in place; the range must lie inside the buffer.
    void Patch(qint64 pos, QByteArrayView bytes);
    void SetU8(qint64 pos, quint8 value);
    void SetU16(qint64 pos, quint16 value);
    void SetU32(qint64 pos, quint32 value);
    void SetU64(qint64 pos, quint64 value);
    // Puts `bytes` in place of the whole content (an edit made on a copy);
    // the file, its identity, the lock and what the device needs at commit
    // stay with the buffer.
    void ReplaceBytes(QByteArray bytes);
    // Inserts bytes before `pos` (0 to Size()).
    void Insert(qint64 pos, QByteArrayView bytes);
    // Removes `length` bytes from `pos`.
    void Remove(qint64 pos, qint64 length);

    // Adds a signed delta to the 32-bit field at `fieldPos`.
    void AddToU32(qint64 fieldPos, qint64 delta);
    // TotalSize (offset 8) of the chunk starting at `chunkStart`: the database
    // header (0), a section, a track or playlist chunk, a data chunk.
    void AddToTotalSize(qint64 chunkStart, qint64 delta);
    // A count field (list count, DataCount, ItemCount, ...), given by its position.
    void AddToCount(qint64 countFieldPos, qint64 delta);

    // Insert/Remove, then add the change to the TotalSize of each enclosing
    // chunk, given by its start (pass 0 for the database header). The edit must
    // lie behind each chunk's TotalSize field, else InvalidArgument.
    void InsertWithin(qint64 pos, QByteArrayView bytes,
                      std::initializer_list<qint64> enclosingStarts);
    void InsertWithin(qint64 pos, QByteArrayView bytes, const std::vector<qint64>& enclosingStarts);
    void RemoveWithin(qint64 pos, qint64 length, std::initializer_list<qint64> enclosingStarts);
    void RemoveWithin(qint64 pos, qint64 length, const std::vector<qint64>& enclosingStarts);

    // What the device needs at each commit (PrepareDeviceWrite); none by default.
    void SetDeviceCommit(DeviceCommit commit) { device_ = std::move(commit); }

    // Replaces the file the buffer was loaded from (CommitDatabase), refused
    // when that file changed or went since Load. The
    // device's checksum is computed last, over the finished bytes, and stored
    // in the buffer before they are written; merged Play Counts are retired
    // once the new file is in place.
    void Commit();
    // Replaces `dbFile`, whatever it holds.
    void CommitTo(const QString& dbFile);

private:
    void RequireRange(qint64 pos, qint64 length, const char* what) const;
    void RequireEnclosing(const qint64* starts, std::size_t count, qint64 editPos) const;
    void AddToEnclosing(const qint64* starts, std::size_t count, qint64 delta);

    QByteArray bytes_;
    QString path_;
    std::optional<FileIdentity> loaded_;
    std::shared_ptr<void> lock_;
    bool modified_ = false;
    DeviceCommit device_;
};

}  // namespace tldb

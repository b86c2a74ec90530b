/*
 * Holds a database's bytes in memory and edits them by offset. It offers in-place little-endian
 * writes, insertions, removals and signed adjustments of 32-bit size and count fields, each
 * range-checked before any byte changes. InsertWithin and RemoveWithin pair a move with the
 * TotalSize updates of the chunks that enclose it, checking every enclosing start first so a bad
 * one throws with the bytes untouched. Commit seals the bytes for the device, passes them to
 * CommitDatabase together with the loaded file's identity, and then refreshes that identity so the
 * same buffer can commit again.
 */
#include "db/DbEditBuffer.h"

#include "db/DatabaseCommit.h"
#include "db/DbError.h"
#include "db/DbFileAccess.h"
#include "db/DbLayout.h"

#include <utility>

namespace tldb {

DbEditBuffer DbEditBuffer::Load(const QString& dbFile) {
    FileIdentity identity;
    // The identity is taken by the same read, so Commit can refuse a file that changed after this
    // point.
    DbEditBuffer buffer(ReadDbFile(dbFile, &identity), dbFile);
    buffer.loaded_ = identity;
    return buffer;
}

DbEditBuffer::DbEditBuffer(QByteArray bytes, QString dbFile)
    : bytes_(std::move(bytes)), path_(std::move(dbFile)) {}

void DbEditBuffer::RequireRange(qint64 pos, qint64 length, const char* what) const {
    if (!View().Contains(pos, length)) {
        throw DbError::InvalidArgument(
            QStringLiteral("%1 of %2 bytes at offset %3 lies outside the database (%4 bytes)")
                .arg(QLatin1String(what))
                .arg(length)
                .arg(pos)
                .arg(Size()));
    }
}

void DbEditBuffer::Patch(qint64 pos, QByteArrayView bytes) {
    // The range is checked before the empty case returns, so even an empty patch at a bad offset
    // throws. modified_ is set only when bytes actually change.
    RequireRange(pos, bytes.size(), "patch");
    if (bytes.isEmpty()) return;
    bytes_.replace(pos, bytes.size(), bytes.data(), bytes.size());
    modified_ = true;
}

void DbEditBuffer::SetU8(qint64 pos, quint8 value) {
    const char byte = static_cast<char>(value);
    Patch(pos, QByteArrayView(&byte, 1));
}

void DbEditBuffer::SetU16(qint64 pos, quint16 value) {
    // Low byte first: 0x1234 is stored as 34 12.
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    Patch(pos, QByteArrayView(bytes, 2));
}

void DbEditBuffer::SetU32(qint64 pos, quint32 value) {
    char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    Patch(pos, QByteArrayView(bytes, 4));
}

void DbEditBuffer::SetU64(qint64 pos, quint64 value) {
    char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    Patch(pos, QByteArrayView(bytes, 8));
}

void DbEditBuffer::ReplaceBytes(QByteArray bytes) {
    // The content is not range-checked or compared; the buffer counts as modified even if the
    // bytes are identical.
    bytes_ = std::move(bytes);
    modified_ = true;
}

void DbEditBuffer::Insert(qint64 pos, QByteArrayView bytes) {
    RequireRange(pos, 0, "insertion point");
    if (bytes.isEmpty()) return;
    // One memmove of the tail; QByteArray grows its capacity geometrically.
    bytes_.insert(pos, bytes);
    modified_ = true;
}

void DbEditBuffer::Remove(qint64 pos, qint64 length) {
    RequireRange(pos, length, "removed range");
    if (length == 0) return;
    bytes_.remove(pos, length);
    modified_ = true;
}

void DbEditBuffer::AddToU32(qint64 fieldPos, qint64 delta) {
    // Computed in 64 bits so that overflow can be detected. For example, a field holding 10 with a
    // delta of -12 gives -2, which throws Damaged and leaves the field unchanged.
    const qint64 value = qint64(View().U32(fieldPos)) + delta;
    if (value < 0 || value > qint64(0xFFFFFFFF)) {
        throw DbError::Damaged(fieldPos,
                               QStringLiteral("adding %1 to %2 leaves the range of a 32-bit field")
                                   .arg(delta)
                                   .arg(View().U32(fieldPos)));
    }
    SetU32(fieldPos, static_cast<quint32>(value));
}

void DbEditBuffer::AddToTotalSize(qint64 chunkStart, qint64 delta) {
    AddToU32(chunkStart + layout::kTotalSize, delta);
}

void DbEditBuffer::AddToCount(qint64 countFieldPos, qint64 delta) {
    AddToU32(countFieldPos, delta);
}

// For a chunk at 100, its TotalSize field spans 108 to 111, so the edit must be at 112 or later.
// An edit at 110 is rejected, because it would split or move the very field that is about to be
// adjusted.
void DbEditBuffer::RequireEnclosing(const qint64* starts, std::size_t count, qint64 editPos) const {
    for (std::size_t i = 0; i < count; ++i) {
        // The edit must lie behind the chunk's own size field: a chunk that starts
        // at or behind the edit point does not hold the edit, and would be moved by it.
        if (starts[i] < 0 || starts[i] + layout::kTotalSize + 4 > editPos) {
            throw DbError::InvalidArgument(
                QStringLiteral("the chunk at offset %1 does not enclose the edit at offset %2")
                    .arg(starts[i])
                    .arg(editPos));
        }
        RequireRange(starts[i] + layout::kTotalSize, 4, "enclosing TotalSize");
    }
}

void DbEditBuffer::AddToEnclosing(const qint64* starts, std::size_t count, qint64 delta) {
    for (std::size_t i = 0; i < count; ++i)
        AddToTotalSize(starts[i], delta);
}

void DbEditBuffer::InsertWithin(qint64 pos, QByteArrayView bytes,
                                std::initializer_list<qint64> enclosingStarts) {
    InsertWithin(pos, bytes, std::vector<qint64>(enclosingStarts));
}

void DbEditBuffer::InsertWithin(qint64 pos, QByteArrayView bytes,
                                const std::vector<qint64>& enclosingStarts) {
    // Every start is validated before Insert, so a bad start throws with the buffer unchanged. The
    // starts lie before `pos`, so the insertion does not move them and they stay valid for
    // AddToEnclosing.
    RequireEnclosing(enclosingStarts.data(), enclosingStarts.size(), pos);
    Insert(pos, bytes);
    AddToEnclosing(enclosingStarts.data(), enclosingStarts.size(), bytes.size());
}

void DbEditBuffer::RemoveWithin(qint64 pos, qint64 length,
                                std::initializer_list<qint64> enclosingStarts) {
    RemoveWithin(pos, length, std::vector<qint64>(enclosingStarts));
}

void DbEditBuffer::RemoveWithin(qint64 pos, qint64 length,
                                const std::vector<qint64>& enclosingStarts) {
    // As in InsertWithin, the checks run first. The enclosing fields lie before `pos`, so the
    // removal does not shift them.
    RequireEnclosing(enclosingStarts.data(), enclosingStarts.size(), pos);
    Remove(pos, length);
    AddToEnclosing(enclosingStarts.data(), enclosingStarts.size(), -length);
}

void DbEditBuffer::Commit() {
    if (path_.isEmpty())
        throw DbError::InvalidArgument(QStringLiteral("no database file to commit to"));
    // The sealing is done last, over the finished bytes, and is stored in the buffer itself before
    // writing. If CommitDatabase throws, FinishDeviceCommit is never reached and the file stays as
    // it was.
    SealForDevice(bytes_, device_);
    CommitDatabase(path_, bytes_,
                   loaded_ ? ReplacedDatabase::LoadedFile(*loaded_) : ReplacedDatabase::AnyFile());
    // The file on disk is now this buffer: a later commit of the same buffer
    // (a batch committed in slices) replaces the file written here.
    if (loaded_) loaded_ = IdentityOfFile(path_);
    FinishDeviceCommit(device_);
}

void DbEditBuffer::CommitTo(const QString& dbFile) {
    if (dbFile.isEmpty())
        throw DbError::InvalidArgument(QStringLiteral("no database file to commit to"));
    SealForDevice(bytes_, device_);
    // Any existing file is replaced, and loaded_ is left as it was, since `dbFile` may name a
    // different file from the one loaded.
    CommitDatabase(dbFile, bytes_, ReplacedDatabase::AnyFile());
    FinishDeviceCommit(device_);
}

}  // namespace tldb

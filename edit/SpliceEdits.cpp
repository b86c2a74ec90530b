/*
 * Collects insertions and removals as Edit records and applies them together. ApplyTo sorts them
 * by position and validates the whole plan. It then adjusts the TotalSize fields of the enclosing
 * chunks and builds one new byte array from the old bytes and the inserted ones, which replaces
 * the buffer's contents.
 */
#include "edit/SpliceEdits.h"

#include "db/DbError.h"
#include "db/DbLayout.h"

#include <algorithm>

namespace tledit {

void SpliceEdits::Insert(qint64 pos, QByteArray bytes, std::vector<qint64> enclosingStarts) {
    // Empty insertions and removals of zero or negative length are dropped here, so they never
    // reach the overlap check.
    if (bytes.isEmpty()) return;
    edits_.push_back({pos, 0, std::move(bytes), std::move(enclosingStarts)});
}

void SpliceEdits::Remove(qint64 pos, qint64 length, std::vector<qint64> enclosingStarts) {
    if (length <= 0) return;
    edits_.push_back({pos, length, QByteArray(), std::move(enclosingStarts)});
}

void SpliceEdits::ApplyTo(tldb::DbEditBuffer& buffer) const {
    if (edits_.empty()) return;
    std::vector<const Edit*> order;
    for (const Edit& edit : edits_)
        order.push_back(&edit);
    // Being stable, the sort keeps call order among edits with equal position and length, such as
    // two insertions at one place.
    std::stable_sort(order.begin(), order.end(), [](const Edit* a, const Edit* b) {
        if (a->pos != b->pos) return a->pos < b->pos;
        return a->removeLength <
               b->removeLength;  // an insertion before a removal at the same place
    });

    // Check everything before changing anything, so a refused plan leaves the buffer as it was.
    qint64 cursor = 0;
    qint64 newSize = buffer.Size();
    for (const Edit* edit : order) {
        // `cursor` is the end of the previous edit's removal. A removal of 10 at 100 sets it to
        // 110, so a later edit at 105 is refused and one at 110 is accepted.
        if (edit->pos < cursor || edit->pos > buffer.Size() ||
            edit->removeLength > buffer.Size() - edit->pos) {
            throw tldb::DbError::InvalidArgument(
                QStringLiteral("splice at %1 overlaps another edit or leaves the buffer")
                    .arg(edit->pos));
        }
        for (qint64 start : edit->enclosingStarts) {
            // The edit must lie behind the enclosing chunk's 4-byte TotalSize field. The field is
            // then never removed or shifted before it is updated.
            if (start < 0 || edit->pos < start + tldb::layout::kTotalSize + 4) {
                throw tldb::DbError::InvalidArgument(
                    QStringLiteral("splice at %1 is not behind the size field of the chunk at %2")
                        .arg(edit->pos)
                        .arg(start));
            }
        }
        // newSize only sizes the reserve below. The insertion and removal lengths set the actual
        // result.
        cursor = edit->pos + edit->removeLength;
        newSize += edit->insertBytes.size() - edit->removeLength;
    }

    // The size fields lie before their edits, so the old positions still hold.
    for (const Edit* edit : order) {
        for (qint64 start : edit->enclosingStarts) {
            // Changes add up per field. A header enclosing a removal of 100 and an insertion of 30
            // ends 70 smaller.
            buffer.AddToTotalSize(start, edit->insertBytes.size() - edit->removeLength);
        }
    }

    const QByteArray& old = buffer.Bytes();
    QByteArray spliced;
    spliced.reserve(newSize);
    cursor = 0;
    for (const Edit* edit : order) {
        // Copies the untouched bytes up to this edit, then its inserted bytes. Moving the cursor
        // past removeLength skips the removed range.
        spliced.append(old.constData() + cursor, edit->pos - cursor);
        spliced.append(edit->insertBytes);
        cursor = edit->pos + edit->removeLength;
    }
    // The tail after the last edit, unchanged.
    spliced.append(old.constData() + cursor, old.size() - cursor);
    buffer.ReplaceBytes(std::move(spliced));
}

}  // namespace tledit

#pragma once
// Several insertions and removals on one buffer, applied in a single pass over
// its bytes instead of one move of the whole tail per edit: on a database of
// tens of megabytes that is the difference between milliseconds and seconds.
//
//   SpliceEdits edits;
//   edits.Remove(track.start, track.totalSize, {0, trackSection.start});
//   edits.Insert(playlist.End(), items, {0, section.start, playlist.start});
//   edits.ApplyTo(buffer);
//
// All positions are those of the buffer before ApplyTo. Each edit adds its
// size change to the TotalSize of the chunks that enclose it (given by their
// starts, 0 for the database header). Edits must not overlap; an insertion
// and a removal at the same position are applied insertion first.
#include "db/DbEditBuffer.h"

#include <QByteArray>

#include <vector>

namespace tledit {

class SpliceEdits {
public:
    void Insert(qint64 pos, QByteArray bytes, std::vector<qint64> enclosingStarts);
    void Remove(qint64 pos, qint64 length, std::vector<qint64> enclosingStarts);
    bool IsEmpty() const { return edits_.empty(); }
    // Throws DbError::InvalidArgument for edits outside the buffer, overlapping
    // ones, or an edit not behind an enclosing chunk's TotalSize field.
    void ApplyTo(tldb::DbEditBuffer& buffer) const;

private:
    struct Edit {
        qint64 pos = 0;
        qint64 removeLength = 0;
        QByteArray insertBytes;
        std::vector<qint64> enclosingStarts;
    };
    std::vector<Edit> edits_;
};

}  // namespace tledit

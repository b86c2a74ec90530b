#pragma once
#include "db/DbError.h"

#include <QMetaType>
#include <QString>

namespace tlcore {

// Why a job of the core failed, as the engine reported it: the kind of error,
// its English detail (what the standard error box shows) and the file offset
// it names (-1 when none applies).
struct JobFailure {
    tldb::DbErrorKind kind = tldb::DbErrorKind::Io;
    QString message;
    qint64 offset = -1;
    // A language key with a prescribed text for this failure (shown in the
    // status line instead of the error box); empty when none is prescribed.
    QString userMessageKey;

    static JobFailure FromError(const tldb::DbError& error) {
        return {error.kind(), error.message(), error.offset(), QString()};
    }
};

// Throws the failure a DbStatus describes, so a job's body can stop at the
// first failed engine call and the runner reports it.
inline void ThrowIfFailed(const tldb::DbStatus& status) {
    if (!status.ok) throw tldb::DbError(status.kind, status.message, status.offset);
}

}  // namespace tlcore

Q_DECLARE_METATYPE(tlcore::JobFailure)

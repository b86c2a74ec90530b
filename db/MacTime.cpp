#include "db/MacTime.h"

#include <QTimeZone>

namespace tldb {
namespace {

// Both ends are wall-clock times: take the local fields as they stand and
// count in UTC, so no daylight-saving shift enters the difference.
QDateTime AsWallClock(const QDateTime& local) {
    return QDateTime(local.date(), local.time(), QTimeZone::utc());
}

const QDateTime& Epoch1904() {
    static const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0), QTimeZone::utc());
    return epoch;
}

}  // namespace

quint32 MacTimeFromLocal(const QDateTime& moment) {
    const qint64 seconds = Epoch1904().secsTo(AsWallClock(moment.toLocalTime()));
    if (seconds <= 0) return 0;
    return seconds > qint64(0xFFFFFFFF) ? 0xFFFFFFFFu : static_cast<quint32>(seconds);
}

quint32 MacTimeNow() {
    return MacTimeFromLocal(QDateTime::currentDateTime());
}

QDateTime LocalFromMacTime(quint32 stamp) {
    const QDateTime wall = Epoch1904().addSecs(stamp);
    return QDateTime(wall.date(), wall.time());
}

}  // namespace tldb

#pragma once
#include <QDateTime>

// Time stamps of the database: whole seconds from 1904-01-01 00:00:00 to the
// moment stamped, both taken as local wall-clock times.
namespace tldb {

quint32 MacTimeFromLocal(const QDateTime& moment);
quint32 MacTimeNow();
QDateTime LocalFromMacTime(quint32 stamp);

}  // namespace tldb

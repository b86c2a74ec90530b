#include "db/DbFileAccess.h"

#include "db/DbError.h"

#include <QFile>

namespace tldb {

QByteArray ReadDbFile(const QString& dbFile) {
  QFile file(dbFile);
  if (!file.open(QIODevice::ReadOnly)) {
    throw DbError::Io(dbFile, QStringLiteral("cannot open for reading: %1").arg(file.errorString()));
  }
  const qint64 size = file.size();
  if (size > kMaxDatabaseBytes) {
    throw DbError::Damaged(0, QStringLiteral("the file is %1 bytes, more than a database can be").arg(size));
  }
  QByteArray bytes(size, Qt::Uninitialized);
  const qint64 got = size == 0 ? 0 : file.read(bytes.data(), size);
  if (got != size) {
    throw DbError::Io(dbFile, QStringLiteral("short read: %1 of %2 bytes (%3)")
                                  .arg(got)
                                  .arg(size)
                                  .arg(file.errorString()));
  }
  return bytes;
}

}  // namespace tldb

#pragma once
// Small helpers shared by the byte-level tests of the writers.
#include "db/ByteView.h"
#include "db/DbCheck.h"
#include "tests/support/DbImageBuilder.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <sys/stat.h>

#include <cctype>
#include <string>
#include <vector>

namespace edittest {

inline quint32 U32(const QByteArray& bytes, qint64 pos) {
    return qFromLittleEndian<quint32>(bytes.constData() + pos);
}
inline void Put32(QByteArray& bytes, qint64 pos, quint32 value) {
    qToLittleEndian(value, bytes.data() + pos);
}

// An item of 120 bytes with its own ItemRef (the builder's ItemChunk sets it to the id).
inline QByteArray Item(quint32 trackId, quint32 itemRef, quint32 position) {
    QByteArray item = dbtest::ItemChunk(trackId, position);
    Put32(item, 20, itemRef);
    return item;
}

// The problems CheckDatabase finds, as "offset: message" lines.
inline QStringList Problems(const QByteArray& bytes) {
    QStringList lines;
    for (const tldb::DbProblem& problem : tldb::CheckDatabase(tldb::ByteView(bytes))) {
        lines << QStringLiteral("%1: %2").arg(problem.offset).arg(problem.message);
    }
    return lines;
}

// Identity of the file on disk: a rewrite gives a new inode (atomic rename).
struct FileStamp {
    quint64 inode = 0;
    qint64 mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};
inline FileStamp StampOf(const QString& path) {
    struct stat info {};
    if (::stat(path.toLocal8Bit().constData(), &info) != 0) return {};
    return {quint64(info.st_ino), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// Names parameterized cases after their `name` field (gtest wants [A-Za-z0-9_]).
struct CaseName {
    template <typename Info>
    std::string operator()(const Info& testInfo) const {
        std::string name = testInfo.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    }
};

}  // namespace edittest

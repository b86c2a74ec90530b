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

// A playlist of a table of cases, and the image that holds such playlists:
// tracks 1 and 2, the playlists of a type 3 and of a type 2 section, and
// between them an album list (type 4) whose member looks like a playlist
// titled "Mix" (the writers must leave it alone).
struct PlaylistShape {
    QString title;
    bool master = false;
    std::vector<quint32> items{1, 2};
};

inline std::vector<dbtest::Playlist> PlaylistsOf(const std::vector<PlaylistShape>& shapes) {
    std::vector<dbtest::Playlist> playlists;
    for (const PlaylistShape& shape : shapes) {
        dbtest::Playlist playlist(shape.title);
        if (shape.master) playlist.Master();
        playlists.push_back(playlist.Items(shape.items));
    }
    return playlists;
}

inline QByteArray PlaylistSectionsImage(const std::vector<PlaylistShape>& section3,
                                        const std::vector<PlaylistShape>& section2) {
    return dbtest::DbImageBuilder()
        .Tracks({dbtest::Track(1).Title("a"), dbtest::Track(2).Title("b")})
        .Playlists(PlaylistsOf(section3), 3)
        .RawSection(4, {dbtest::Playlist("Mix").Build()})
        .Playlists(PlaylistsOf(section2), 2)
        .Build()
        .bytes;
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

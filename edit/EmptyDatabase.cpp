#include "edit/EmptyDatabase.h"

#include "db/AtomicFileWrite.h"
#include "db/DbLayout.h"
#include "db/MacTime.h"
#include "edit/NewPlaylistChunks.h"
#include "edit/WriterInputs.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

namespace tledit {

namespace layout = tldb::layout;

namespace {

constexpr quint32 kSectionHeaderSize = 96;
constexpr quint32 kListHeaderSize = 92;
constexpr int kMusicFolderCount = 40;

void PutU32(QByteArray& bytes, qint64 pos, quint32 value) {
    qToLittleEndian(value, bytes.data() + pos);
}

QByteArray Chunk(const char* tag, quint32 headerSize, quint32 sizeOrCount) {
    QByteArray chunk(headerSize, '\0');
    chunk.replace(0, 4, tag);
    PutU32(chunk, layout::kHeaderSize, headerSize);
    PutU32(chunk, layout::kTotalSize, sizeOrCount);
    return chunk;
}

// A section chunk around a list chunk (`listTag` with `count` members) and its members.
QByteArray Section(quint32 type, const char* listTag, quint32 count, const QByteArray& members) {
    const QByteArray list = Chunk(listTag, kListHeaderSize, count);
    QByteArray section = Chunk("mhsd", kSectionHeaderSize,
                               quint32(kSectionHeaderSize + list.size() + members.size()));
    PutU32(section, layout::kSectionType, type);
    return section + list + members;
}

QString MusicFolderName(int index) {
    return QStringLiteral("F%1").arg(index, 2, 10, QLatin1Char('0'));
}

// Makes `root`/`name` (or the entry of that name in any letter case) a folder.
QString EnsureFolder(const QString& root, const QString& name, int* created) {
    QString path = platform::FindEntryIgnoringCase(root, name);
    if (path.isEmpty()) {
        path = QDir(root).filePath(name);
        if (!QDir().mkdir(path))
            throw tldb::DbError::Io(path, QStringLiteral("cannot create the folder"));
        if (created) ++*created;
    } else if (!QFileInfo(path).isDir()) {
        throw tldb::DbError::InvalidArgument(
            QStringLiteral("%1 exists and is not a folder").arg(path));
    }
    return path;
}

void RequireMasterName(const QString& masterName) {
    if (masterName.isEmpty())
        throw tldb::DbError::InvalidArgument(QStringLiteral("the master playlist needs a name"));
    RequirePlaylistTitle(masterName);
}

}  // namespace

QByteArray BuildEmptyDatabase(const QString& masterName, quint32 createdAt, quint64 databaseId) {
    const QByteArray master = BuildNewPlaylist(masterName, createdAt, 1);
    const QByteArray body = Section(layout::kTrackSectionType, "mhlt", 0, {}) +
                            Section(layout::kPodcastSectionType, "mhlp", 1, master) +
                            Section(layout::kPlaylistSectionType, "mhlp", 1, master);
    QByteArray header =
        Chunk("mhbd", kEmptyDbHeaderSize, quint32(kEmptyDbHeaderSize + body.size()));
    PutU32(header, 12, 1);  // always 1 in the databases iTunes and libgpod write
    PutU32(header, 16, kEmptyDbVersion);
    PutU32(header, layout::kDbSectionCount, 3);
    qToLittleEndian<quint64>(databaseId, header.data() + 24);
    return header + body;
}

tldb::DbStatus InitDeviceDatabase(const QString& root, const QString& masterName,
                                  InitResult& result) {
    return tldb::CatchDbError([&] {
        RequireMasterName(masterName);
        if (!QFileInfo(root).isDir()) {
            throw tldb::DbError::InvalidArgument(QStringLiteral("%1 is not a folder").arg(root));
        }
        const QString existing =
            platform::ResolvePathIgnoringCase(root, QStringLiteral("iPod_Control/iTunes/iTunesDB"));
        if (QFileInfo::exists(existing)) {
            throw tldb::DbError::InvalidArgument(
                QStringLiteral("%1 already exists; init never touches an existing database")
                    .arg(existing));
        }
        const QString control = EnsureFolder(root, QStringLiteral("iPod_Control"), nullptr);
        const QString itunes = EnsureFolder(control, QStringLiteral("iTunes"), nullptr);
        const QString music = EnsureFolder(control, QStringLiteral("Music"), nullptr);
        result.foldersCreated = 0;
        for (int i = 0; i < kMusicFolderCount; ++i)
            EnsureFolder(music, MusicFolderName(i), &result.foldersCreated);
        result.dbFile = QDir(itunes).filePath(QStringLiteral("iTunesDB"));
        tldb::WriteFileAtomically(result.dbFile,
                                  BuildEmptyDatabase(masterName, tldb::MacTimeNow(),
                                                     QRandomGenerator::global()->generate64()));
    });
}

}  // namespace tledit

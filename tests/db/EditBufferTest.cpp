#include "db/AtomicFileWrite.h"
#include "db/CatalogueReaders.h"
#include "db/ChunkTree.h"
#include "db/DbEditBuffer.h"
#include "db/DbLayout.h"
#include "tests/support/DbImageBuilder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>
#include <functional>

using namespace tldb;
using namespace dbtest;

namespace {

BuiltDb TwoPlaylists() {
    return DbImageBuilder()
        .Tracks({Track(1).Title("One"), Track(2).Title("Two")})
        .Playlists({Playlist("Library").Master().Items({1, 2}), Playlist("Mix").Items({2})})
        .Build();
}

TEST(EditBuffer, InsertingAnItemGrowsItsPlaylistSectionAndHeaderAndKeepsEveryOtherByte) {
    const BuiltDb db = TwoPlaylists();
    DbEditBuffer buffer(db.bytes, {});
    const qint64 playlist = db.playlistStarts[1];
    const qint64 section = db.sectionStarts[1];
    const PlaylistRef mix = ReadPlaylistAt(buffer.View(), playlist, buffer.Size());
    const qint64 at = mix.End();

    buffer.InsertWithin(at, ItemChunk(1, 2), {0, section, playlist});
    buffer.AddToCount(playlist + layout::kPlaylistItemCount, +1);

    const QByteArray& after = buffer.Bytes();
    ASSERT_EQ(after.size(), db.bytes.size() + 120);
    EXPECT_EQ(after.mid(at + 120), db.bytes.mid(at));  // the tail, shifted
    EXPECT_EQ(after.mid(at, 120), ItemChunk(1, 2));
    // Every byte before the insertion point is kept but for the four fields changed.
    QByteArray expectedHead = db.bytes.left(at);
    BuiltDb patched{expectedHead, {}, {}, {}, {}};
    patched.SetU32(8, db.U32(8) + 120);
    patched.SetU32(section + 8, db.U32(section + 8) + 120);
    patched.SetU32(playlist + 8, db.U32(playlist + 8) + 120);
    patched.SetU32(playlist + 16, db.U32(playlist + 16) + 1);
    EXPECT_EQ(after.left(at), patched.bytes);

    EXPECT_EQ(ReadPlaylistItemsFrom(buffer.View(), "Mix").trackIds, (QStringList{"2", "1"}));
}

TEST(EditBuffer, RemovingAnItemIsTheMirrorImage) {
    const BuiltDb db = TwoPlaylists();
    DbEditBuffer buffer(db.bytes, {});
    const qint64 playlist = db.playlistStarts[0];
    const qint64 item = db.itemStarts[0];
    buffer.RemoveWithin(item, 120, {0, db.sectionStarts[1], playlist});
    buffer.AddToCount(playlist + layout::kPlaylistItemCount, -1);

    EXPECT_EQ(buffer.Size(), db.bytes.size() - 120);
    EXPECT_EQ(buffer.Bytes().mid(item), db.bytes.mid(item + 120));
    EXPECT_EQ(buffer.View().U32(8), buffer.Size());
    EXPECT_EQ(ReadPlaylistItemsFrom(buffer.View(), "Library").trackIds, QStringList{"2"});
}

TEST(EditBuffer, PatchesAndFieldHelpersChangeOnlyTheirBytes) {
    const BuiltDb db = TwoPlaylists();
    DbEditBuffer buffer(db.bytes, {});
    EXPECT_FALSE(buffer.IsModified());
    buffer.SetU8(db.trackStarts[0] + layout::kTrackRating, 80);
    buffer.SetU32(db.trackStarts[1] + layout::kTrackFileSize, 0xA1B2C3D4);
    buffer.SetU16(db.itemStarts[0] + layout::kItemGroupFlags, 0x0102);
    buffer.Patch(db.trackStarts[0], "MHIT");
    EXPECT_TRUE(buffer.IsModified());

    QByteArray expected = db.bytes;
    expected[db.trackStarts[0] + 31] = char(80);
    expected.replace(db.trackStarts[1] + 36, 4, QByteArray::fromHex("d4c3b2a1"));
    expected.replace(db.itemStarts[0] + 16, 2, QByteArray::fromHex("0201"));
    expected.replace(db.trackStarts[0], 4, "MHIT");
    EXPECT_EQ(buffer.Bytes(), expected);
}

TEST(EditBuffer, RefusesEditsOutsideTheBufferAndSizesOutOfRange) {
    const BuiltDb db = TwoPlaylists();
    DbEditBuffer buffer(db.bytes, {});
    struct Case {
        const char* name;
        std::function<void()> edit;
        DbErrorKind kind;
    };
    const qint64 size = buffer.Size();
    const Case cases[] = {
        {"patch past the end", [&] { buffer.Patch(size - 2, "abc"); },
         DbErrorKind::InvalidArgument},
        {"patch before the start", [&] { buffer.SetU32(-1, 0); }, DbErrorKind::InvalidArgument},
        {"insert past the end", [&] { buffer.Insert(size + 1, "x"); },
         DbErrorKind::InvalidArgument},
        {"remove past the end", [&] { buffer.Remove(size - 10, 11); },
         DbErrorKind::InvalidArgument},
        {"count below zero", [&] { buffer.AddToCount(db.playlistStarts[1] + 16, -2); },
         DbErrorKind::Damaged},
        {"size above 32 bits", [&] { buffer.AddToTotalSize(0, qint64(1) << 32); },
         DbErrorKind::Damaged},
        {"enclosing chunk behind the edit",
         [&] {
             buffer.InsertWithin(db.playlistStarts[0], "x", {0, db.playlistStarts[1]});
         },
         DbErrorKind::InvalidArgument},
        {"edit inside the enclosing chunk's size field", [&] { buffer.InsertWithin(9, "x", {0}); },
         DbErrorKind::InvalidArgument},
    };
    for (const Case& c : cases) {
        try {
            c.edit();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DbError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.name;
        }
        EXPECT_EQ(buffer.Bytes(), db.bytes) << c.name << " changed the buffer";
    }
}

TEST(AtomicCommit, ReplacesTheFileAndLeavesNothingBehind) {
    const BuiltDb db = TwoPlaylists();
    TempDb file(db.bytes);
    QFile::setPermissions(
        file.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    DbEditBuffer buffer = DbEditBuffer::Load(file.path());
    EXPECT_EQ(buffer.Bytes(), db.bytes);
    buffer.InsertWithin(db.trackStarts[1], QByteArray(8, 'z'), {0, db.sectionStarts[0]});
    buffer.Commit();
    EXPECT_EQ(file.ReadBack(), buffer.Bytes());
    EXPECT_EQ(file.FolderEntries(), QStringList{"iTunesDB"});
    EXPECT_EQ(QFile::permissions(file.path()), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                   QFileDevice::ReadGroup);
}

TEST(AtomicCommit, AFailureAtAnyStepKeepsTheOldFileAndNoTemporaryFile) {
    const BuiltDb db = TwoPlaylists();
    for (const CommitStep step : {CommitStep::Create, CommitStep::Write, CommitStep::Flush,
                                  CommitStep::Sync, CommitStep::Rename}) {
        TempDb file(db.bytes);
        DbEditBuffer buffer = DbEditBuffer::Load(file.path());
        buffer.Insert(db.bytes.size(), QByteArray(1000, 'n'));
        const ScopedCommitFailure failure(step);
        try {
            buffer.Commit();
            ADD_FAILURE() << CommitStepName(step).toStdString() << ": no error";
        } catch (const DbError& error) {
            EXPECT_EQ(error.kind(), DbErrorKind::Io);
            EXPECT_TRUE(error.message().contains(CommitStepName(step)))
                << error.message().toStdString();
        }
        EXPECT_EQ(file.ReadBack(), db.bytes) << CommitStepName(step).toStdString();
        EXPECT_EQ(file.FolderEntries(), QStringList{"iTunesDB"})
            << CommitStepName(step).toStdString();
    }
}

TEST(AtomicCommit, AFolderThatRefusesNewFilesIsAnIoErrorAndTheFileStays) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write into read-only folders";
    const BuiltDb db = TwoPlaylists();
    TempDb file(db.bytes);
    QFile::setPermissions(file.folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    DbEditBuffer buffer = DbEditBuffer::Load(file.path());
    buffer.SetU8(0, 'X');
    EXPECT_THROW(buffer.Commit(), DbError);
    QFile::setPermissions(file.folder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(file.ReadBack(), db.bytes);
}

// A commit replaces only the file its edit was made on: one another program
// replaced, rewrote or deleted meanwhile stays as that program left it.
TEST(AtomicCommit, AFileChangedSinceLoadingIsNotOverwritten) {
    const BuiltDb db = TwoPlaylists();
    const QByteArray theirs = db.bytes + QByteArray(8, 't');
    struct Case {
        const char* name;
        std::function<void(const QString& path)> meddle;
        QByteArray left;
    };
    const Case cases[] = {
        {"replaced",
         [&](const QString& path) {
             QFile::remove(path);
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(theirs);
         },
         theirs},
        {"rewritten in place",
         [&](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write(theirs);
         },
         theirs},
        {"deleted", [](const QString& path) { QFile::remove(path); }, "<missing>"},
    };
    for (const Case& c : cases) {
        TempDb file(db.bytes);
        DbEditBuffer buffer = DbEditBuffer::Load(file.path());
        buffer.SetU8(0, 'X');
        c.meddle(file.path());
        try {
            buffer.Commit();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DbError& error) {
            EXPECT_EQ(error.kind(), DbErrorKind::Io) << c.name;
            EXPECT_TRUE(error.message().contains("since it was read"))
                << error.message().toStdString();
        }
        QFile back(file.path());
        EXPECT_EQ(back.open(QIODevice::ReadOnly) ? back.readAll() : QByteArray("<missing>"), c.left)
            << c.name;
        EXPECT_LE(file.FolderEntries().size(), 1) << c.name << ": a temporary file stayed";
    }
}

TEST(EditBuffer, AFifoInPlaceOfTheDatabaseIsRefusedWithoutWaiting) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("iTunesDB");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    try {
        DbEditBuffer::Load(fifo);
        ADD_FAILURE() << "no error";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbErrorKind::Io);
        EXPECT_TRUE(error.message().contains("not a regular file"))
            << error.message().toStdString();
    }
}

TEST(EditBuffer, LoadingAMissingFileIsAnIoError) {
    try {
        DbEditBuffer::Load(QStringLiteral("/nonexistent/folder/iTunesDB"));
        ADD_FAILURE() << "no error";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbErrorKind::Io);
        EXPECT_TRUE(error.message().contains(QStringLiteral("/nonexistent/folder/iTunesDB")));
    }
}

}  // namespace

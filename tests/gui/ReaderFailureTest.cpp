// A reader failure during a fill is shown in the error box with the offset
// the engine names, and no part of what was read is listed.
#include "tests/gui/GuiTestSupport.h"

#include "tests/support/DbImageBuilder.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace guitest;

namespace {

// Seven songs, all in "Mix"; the third track chunk's size can be broken.
dbtest::BuiltDb SevenSongLibrary() {
    std::vector<dbtest::Track> tracks;
    std::vector<quint32> ids;
    for (quint32 id = 21; id <= 27; ++id) {
        tracks.push_back(
            dbtest::Track(id).Title(QStringLiteral("Song %1").arg(id)).FileType("MPEG audio file"));
        ids.push_back(id);
    }
    return dbtest::DbImageBuilder()
        .Tracks(tracks)
        .Playlists(
            {dbtest::Playlist("Library").Master().Items(ids), dbtest::Playlist("Mix").Items(ids)})
        .Build();
}

// The offset as the error box shows it: in decimal, among other words.
bool NamesOffset(const QString& message, qint64 offset) {
    return message.contains(QStringLiteral("offset %1 ").arg(offset));
}

}  // namespace

class ReaderFailureTest : public QObject {
    Q_OBJECT

private slots:
    void brokenTrackChunkIsShownAndNothingIsListed() {
        TestEnvironment env;
        const QString root = env.path("ipod");
        dbtest::BuiltDb db = SevenSongLibrary();
        const qint64 third = db.trackStarts[2];
        db.SetU32(third + 8, 0x7fffffff);  // TotalSize: far past the track list
        MakeDevice(root, db.bytes);
        auto window = env.makeWindow();
        QVERIFY(BindAndWait(*window, *env.world, root));

        QCOMPARE(env.dialogs.messages().size(), 1);
        QVERIFY2(NamesOffset(env.dialogs.messages().first(), third),
                 qPrintable(env.dialogs.messages().first()));
        QCOMPARE(env.dialogs.calls().front().icon, platform::MessageIcon::Error);
        QCOMPARE(window->rootNode()->childCount(), 0);
        QVERIFY(ChildNamed(*window, "Mix") == nullptr);
        QCOMPARE(window->SongPlayList->model()->rowCount(), 0);
        QVERIFY(window->catalogue().SongList.empty());
        QVERIFY(window->catalogue().SongIds.isEmpty());
        QVERIFY(window->TmpMsg->text().isEmpty());
        QVERIFY(!window->DbBusy);
        QVERIFY(window->ComboBox1->isEnabled());
        // Still bound: a restore can bring a sound database back.
        QCOMPARE(window->DbPath(), root + "/iPod_Control/iTunes/iTunesDB");
    }

    // The playlist's items cannot be read when its songs are listed (the file
    // changed since the tree was filled): the box, and no rows.
    void unreadablePlaylistItemsAreShownAndNoRowIsListed() {
        TestEnvironment env;
        const QString root = env.path("ipod");
        dbtest::BuiltDb db = SevenSongLibrary();
        const QString dbPath = MakeDevice(root, db.bytes);
        auto window = env.makeWindow();
        QVERIFY(BindAndWait(*window, *env.world, root));
        QVERIFY(SelectAndWait(*window, "Library"));
        QCOMPARE(window->SongPlayList->model()->rowCount(), 7);

        const qint64 mix = db.playlistStarts[1];
        db.SetU32(mix + 8, 0x7fffffff);
        WriteFile(dbPath, db.bytes);
        QVERIFY(SelectAndWait(*window, "Mix"));
        QCOMPARE(env.dialogs.messages().size(), 1);
        QVERIFY2(NamesOffset(env.dialogs.messages().first(), mix),
                 qPrintable(env.dialogs.messages().first()));
        QCOMPARE(window->SongPlayList->model()->rowCount(), 0);
        QVERIFY(window->TmpMsg->text().isEmpty());
        QVERIFY(!window->DbBusy);
        QVERIFY(window->ComboBox1->isEnabled());
    }
};

std::unique_ptr<QObject> MakeReaderFailureTest() {
    return std::make_unique<ReaderFailureTest>();
}

#include "ReaderFailureTest.moc"

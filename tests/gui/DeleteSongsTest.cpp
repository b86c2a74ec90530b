// Deleting songs from the main window: the question outside an ordinary
// playlist and what each answer deletes, the rows that leave the list, a
// failed rewrite that deletes no file, and the song in the player that stays.
#include "app/window/SongListModel.h"
#include "core/LibrarySession.h"
#include "db/AtomicFileWrite.h"
#include "db/ChunkTree.h"
#include "tests/core/preview/FakeAudioPlayer.h"
#include "tests/gui/GuiTestSupport.h"

#include <QAction>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <optional>

using namespace guitest;

// Registers std::optional<bool> with the meta-type system so a QTest data column can hold it; the
// "answer" column uses an empty optional to mean that no question is expected and no answer is
// queued.
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

// Language keys used by the delete command. Each one is written into the test language file as
// "key=E:key", so the window shows, for example, "Message" as "E:Message", and the checks compare
// against those prefixed texts.
const char* const kDeleteKeys[] = {
    "Message", "Deleting songs information...", "Whether to delete iPod with songs files ?",
    "Song can not be deleted, Please stop its broadcast later deleted !",
    "Song files not deleted:"};

// Builds a single language file, Test.lng. It starts from TestLanguageFile and appends one
// CRLF-ended line for each delete key.
QMap<QString, QByteArray> LanguageFiles() {
    QByteArray file = TestLanguageFile("Test", "E:");
    for (const char* key : kDeleteKeys)
        file += QByteArray(key) + "=E:" + key + "\r\n";
    return {{"Test.lng", file}};
}

// Reads the database fresh from disk and returns the track ids of its first section in file order,
// as strings. This lets them be compared directly with the song-id column of the list.
QStringList TrackIds(const QString& dbPath) {
    const QByteArray bytes = ReadFile(dbPath);
    const tldb::ByteView view(bytes);
    QStringList ids;
    // Indexes section 0 without a check, so the file under test must hold at least one section.
    for (const tldb::TrackRef& track : tldb::ListTracks(view, tldb::ListSections(view)[0]))
        ids.append(QString::number(track.trackId));
    return ids;
}

// Returns the item count of the playlist titled "Mix" in the second section, or 0 when no playlist
// has that title. So a removed Mix and an emptied Mix both read 0.
quint32 ItemsOfMix(const QString& dbPath) {
    const QByteArray bytes = ReadFile(dbPath);
    const tldb::ByteView view(bytes);
    for (const tldb::PlaylistRef& playlist :
         tldb::ListPlaylists(view, tldb::ListSections(view)[1])) {
        if (tldb::ReadPlaylistTitle(view, playlist) == QString("Mix")) return playlist.itemCount;
    }
    return 0;
}

// How the user asks for the deletion.
enum class Via { SongMenu, MainMenu, DeleteKey };

}  // namespace

// Each data row and test builds a fresh device and window in init, and cleanup tears them down.
class DeleteSongsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;
    // The window under test, recreated by openWindow for every test.
    std::unique_ptr<TForm1> window_;
    // A temporary directory outside the device root. It holds the file that song 13's link points
    // to, so the tests can prove that deletion never reaches out of the device.
    QTemporaryDir outside_;
    QString root_, db_;
    // Raw pointer to the fake player, which the window owns. It is set inside the factory in
    // openWindow and cleared in init, because the previous window and its player are gone by then.
    FakeAudioPlayer* audio_ = nullptr;

    // Device path of a song's file, for example id "12" gives
    // root_/iPod_Control/Music/F01/T12.mp3.
    QString songFile(const QString& id) const {
        return root_ + QStringLiteral("/iPod_Control/Music/F01/T%1.mp3").arg(id);
    }
    QString outsideFile() const { return outside_.filePath("mine.mp3"); }

    void openWindow() {
        // The factory hands the window its player and keeps a non-owning pointer to it; the
        // unique_ptr passes ownership to the window.
        window_ = env_->makeWindow([this]() -> std::unique_ptr<platform::AudioPlayer> {
            auto audio = std::make_unique<FakeAudioPlayer>();
            audio_ = audio.get();
            return audio;
        });
        window_->resize(800, 500);
        window_->show();
        // Binds the device at root_ and waits until it is bound; every test depends on this step.
        QVERIFY(BindAndWait(*window_, *env_->world, root_));
    }

    void selectRows(const QList<int>& rows) { SelectSongRows(*window_, rows); }

    // Asks for the deletion and waits until the window has shown its outcome.
    bool deleteSelected(Via via) {
        // The spy is made before the trigger, so a commandFinished emitted during the trigger call
        // itself is still counted.
        QSignalSpy done(window_.get(), &TForm1::commandFinished);
        switch (via) {
            case Via::SongMenu:
                window_->menus().DelSongs1->trigger();
                break;
            case Via::MainMenu:
                window_->menus().N2->trigger();
                break;
            case Via::DeleteKey:
                QTest::keyClick(window_->SongPlayList, Qt::Key_Delete);
                break;
        }
        // Returns false after 10 s without commandFinished, for example when the command is
        // refused or asks nothing, so callers wrap this in QVERIFY only when a deletion is
        // expected to run.
        return QTest::qWaitFor([&] { return done.count() > 0; }, 10000);
    }

private slots:
    void init() {
        // The temporary directory lives for the whole test object, so the outside file is
        // rewritten for each row rather than created anew.
        QVERIFY(outside_.isValid());
        env_ = std::make_unique<TestEnvironment>(LanguageFiles());
        root_ = env_->path("ipod");
        // Songs 11, 12 and 14 get plain files. Song 13 gets a link pointing outside the device.
        db_ = MakeDevice(root_, SmallLibrary());
        for (const char* id : {"11", "12", "14"})
            WriteFile(songFile(id), "song");
        // Three's file is a link out of the device: it is never deleted.
        WriteFile(outsideFile(), "not the device's");
        // If the link cannot be made, the row stops here, because every row checks that song 13
        // stays a link.
        QVERIFY(QFile::link(outsideFile(), songFile("13")));
        audio_ = nullptr;
    }

    void cleanup() {
        // The window goes before the environment that made it and whose world and dialogs it uses.
        window_.reset();
        env_.reset();
    }

    // Each row gives the node to show, the rows to select, how to ask, the queued answer, whether
    // the commit fails at its rename step, and the expected list, tracks, Mix count, deleted files
    // and messages.
    void deletesWhatTheViewAndTheAnswerSay_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("via");
        QTest::addColumn<std::optional<bool>>("answer");  // none: no question is asked
        QTest::addColumn<bool>("commitFails");
        QTest::addColumn<QStringList>("listAfter");
        QTest::addColumn<QStringList>("tracksAfter");
        QTest::addColumn<int>("mixItems");
        QTest::addColumn<QStringList>("filesGone");
        QTest::addColumn<QStringList>("messages");

        const QStringList all{"11", "12", "13", "14"};
        // Count 1 in the yes row: rows 0 and 2 are songs 11 and 13. File 11 is deleted, but 13 is
        // the link out, so one file is reported as not deleted.
        const QString notDeleted = "E:Song files not deleted: 1";
        QTest::newRow("library, yes: the files go, not the link out")
            << "Library" << QList<int>{0, 2} << int(Via::SongMenu) << std::optional<bool>(true)
            << false << QStringList{"12", "14"} << QStringList{"12", "14"} << 0 << QStringList{"11"}
            << QStringList{notDeleted};
        // Rows 1 and 3 are 12 and 14. Answering no still removes them from the list and the
        // database but keeps their files. Mix keeps its 2 items, since it holds neither song.
        QTest::newRow("library, no: the files stay")
            << "Library" << QList<int>{1, 3} << int(Via::DeleteKey) << std::optional<bool>(false)
            << false << QStringList{"11", "13"} << QStringList{"11", "13"} << 2 << QStringList{}
            << QStringList{};
        // The rewrite fails at the rename step. The database stays byte for byte, all four songs
        // remain, and one message is shown whose text is not compared.
        QTest::newRow("library, yes, the rewrite fails: nothing changes")
            << "Library" << QList<int>{0, 1} << int(Via::MainMenu) << std::optional<bool>(true)
            << true << all << all << 2 << QStringList{} << QStringList{"error"};
        // In Mix, row 0 is song 11. Only its playlist item goes: Mix drops from 2 items to 1, the
        // library keeps all four tracks, and no file is touched.
        QTest::newRow("ordinary playlist: no question, only its item goes")
            << "Mix" << QList<int>{0} << int(Via::DeleteKey) << std::optional<bool>() << false
            << QStringList{"13"} << all << 1 << QStringList{} << QStringList{};
    }

    void deletesWhatTheViewAndTheAnswerSay() {
        QFETCH(QString, node);
        QFETCH(QList<int>, rows);
        QFETCH(int, via);
        QFETCH(std::optional<bool>, answer);
        QFETCH(bool, commitFails);
        QFETCH(QStringList, listAfter);
        QFETCH(QStringList, tracksAfter);
        QFETCH(int, mixItems);
        QFETCH(QStringList, filesGone);
        QFETCH(QStringList, messages);

        openWindow();
        QVERIFY(SelectAndWait(*window_, node));
        selectRows(rows);
        // An answer is queued only when a question is expected. With an empty optional, nothing is
        // queued, and the question count below must be 0.
        if (answer) env_->dialogs.queueYesNo(*answer);
        // Taken before the command so a failed commit can be checked byte for byte.
        const QByteArray before = ReadFile(db_);
        QStringList statusTexts;
        connect(window_.get(), &TForm1::statusTextChanged,
                [&](const QString& text) { statusTexts.append(text); });
        {
            // The forced rename failure lives only inside this block, so it covers just the
            // deletion and has ended before the checks read the file.
            std::optional<tldb::ScopedCommitFailure> failure;
            if (commitFails) failure.emplace(tldb::CommitStep::Rename);
            QVERIFY(deleteSelected(Via(via)));
        }

        int questions = 0;
        for (const platform::DialogCall& call : env_->dialogs.calls()) {
            if (call.kind != platform::DialogCall::Kind::YesNo) continue;
            ++questions;
            QCOMPARE(call.text, QString("E:Whether to delete iPod with songs files ?"));
            QCOMPARE(call.caption, QString("E:Message"));
        }
        // At most one question per deletion, and only outside an ordinary playlist.
        QCOMPARE(questions, answer ? 1 : 0);
        QCOMPARE(SongColumn(*window_, tlapp::SongListModel::SongIdColumn), listAfter);
        QCOMPARE(TrackIds(db_), tracksAfter);
        QCOMPARE(int(ItemsOfMix(db_)), mixItems);
        if (commitFails) QCOMPARE(ReadFile(db_), before);
        // Song 13 is left out here; the next two checks show its link stays and its target is
        // never written.
        for (const char* id : {"11", "12", "14"}) {
            QCOMPARE(QFileInfo::exists(songFile(id)), !filesGone.contains(id));
        }
        QVERIFY(QFileInfo(songFile("13")).isSymLink());
        QCOMPARE(ReadFile(outsideFile()), QByteArray("not the device's"));
        const QStringList shown = env_->dialogs.messages();
        QCOMPARE(shown.size(), messages.size());
        // For the failing row only the message count is compared, not the text.
        if (!messages.isEmpty() && messages[0] != "error") QCOMPARE(shown, messages);
        // The first status text shown while deleting must be the "Deleting songs information..."
        // text.
        QCOMPARE(statusTexts.value(0), QString("E:Deleting songs information..."));
        QCOMPARE(window_->TmpMsg->text(), QString());
    }

    // Without a selected row, or while a job holds the library, the command
    // asks nothing and changes nothing, whichever way it is asked for.
    void nothingHappensWithoutARowOrWhileBusy() {
        openWindow();
        QVERIFY(SelectAndWait(*window_, "Library"));
        const QByteArray before = ReadFile(db_);
        // The first pass has no selected row and a free library. The second pass selects row 1 but
        // marks the library busy.
        for (bool busy : {false, true}) {
            selectRows(busy ? QList<int>{1} : QList<int>{});
            window_->DbBusy = busy;
            // A yes is queued each pass, so any question asked would be answered; the empty call
            // list shows that none was asked through any of the three ways.
            env_->dialogs.queueYesNo(true);
            window_->menus().DelSongs1->trigger();
            window_->menus().N2->trigger();
            QTest::keyClick(window_->SongPlayList, Qt::Key_Delete);
            // A short wait lets any queued work run before the checks.
            QTest::qWait(50);
            // Cleared before the checks so the next pass and cleanup start from a free library.
            window_->DbBusy = false;
            QVERIFY(env_->dialogs.calls().empty());
            QCOMPARE(ReadFile(db_), before);
            QCOMPARE(window_->songListModel()->rowCount(), 4);
        }
    }

    // Another program rewrites the database while the question waits: the
    // rows chosen before may now be other songs, so nothing is deleted.
    void aLibraryReadAnewMeanwhileDeletesNothing() {
        openWindow();
        QVERIFY(SelectAndWait(*window_, "Library"));
        selectRows({0});
        // Watches the session's catalogue refresh, which the dialog hook waits for.
        QSignalSpy refreshed(window_->session(), &tlcore::LibrarySession::catalogueRefreshed);
        const QByteArray changed = SmallLibraryWithoutMix();
        // Runs while the question is shown. It rewrites the database file, waits for the session
        // to read it again and for the views to finish refilling, and only then lets the queued
        // yes be returned.
        env_->dialogs.setOnCall([&](const platform::DialogCall&) {
            WriteFile(db_, changed);
            QVERIFY(refreshed.wait(10000));
            QTRY_VERIFY_WITH_TIMEOUT(!window_->DbBusy, 10000);  // the views filled anew
        });
        env_->dialogs.queueYesNo(true);
        QSignalSpy done(window_.get(), &TForm1::commandFinished);
        window_->menus().DelSongs1->trigger();
        // The hook is removed once trigger returns, so no later dialog rewrites the file again.
        env_->dialogs.setOnCall({});
        // No commandFinished within 500 ms means the command stopped after the question rather
        // than deleting rows chosen before the refresh.
        QVERIFY(!done.wait(500));  // no deletion was started
        QCOMPARE(refreshed.count(), 1);
        // The file holds exactly what the other program wrote; the window wrote nothing over it.
        QCOMPARE(ReadFile(db_), changed);
        QVERIFY(QFileInfo::exists(songFile("11")));
    }

    // The song loaded in the player is refused by name and stays with its
    // file; the others go. When it is the only one, the file is not written.
    void theSongInThePlayerStays() {
        openWindow();
        QVERIFY(SelectAndWait(*window_, "Library"));
        selectRows({0});
        // Loads row 0, song 11, into the player.
        window_->menus().PlayMp3Song->trigger();
        QTRY_VERIFY(window_->isSongInPlayer("11"));

        const QByteArray before = ReadFile(db_);
        env_->dialogs.queueYesNo(true);
        window_->menus().DelSongs1->trigger();
        // No commandFinished is awaited here, so a fixed wait lets the refusal appear.
        QTest::qWait(100);
        // The refusal text starts with the song's name, "One", followed by the language text.
        const QString refusal =
            "One E:Song can not be deleted, Please stop its broadcast later deleted !";
        QCOMPARE(env_->dialogs.messages(), QStringList{refusal});
        // With song 11 as the only selected song, the refusal leaves nothing to delete and the
        // database is not written.
        QCOMPARE(ReadFile(db_), before);
        QVERIFY(!window_->DbBusy);

        // Clears the recorded dialogs so the next check sees only the second attempt's message.
        env_->dialogs.clear();
        env_->dialogs.queueYesNo(true);
        // Rows 0 and 1 are 11 and 12: 11 is refused again, while 12 loses both its track and its
        // file.
        selectRows({0, 1});
        QVERIFY(deleteSelected(Via::SongMenu));
        QCOMPARE(env_->dialogs.messages(), QStringList{refusal});
        QCOMPARE(TrackIds(db_), (QStringList{"11", "13", "14"}));
        QVERIFY(QFileInfo::exists(songFile("11")));
        QVERIFY(!QFileInfo::exists(songFile("12")));
        QCOMPARE(SongColumn(*window_, tlapp::SongListModel::SongIdColumn),
                 (QStringList{"11", "13", "14"}));
        QVERIFY(window_->isSongInPlayer("11"));
    }
};

// Gives this file its own test executable entry point.
QTEST_MAIN(DeleteSongsTest)
#include "DeleteSongsTest.moc"

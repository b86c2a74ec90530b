/*
 * Builds what main window tests share: a temporary program folder whose "Lang" subfolder holds
 * generated language files and a "Lang.ini" naming the stored language, a window wired to a shared
 * FakeWorld for volumes and drive sizes, synthetic device folders holding database images, and
 * helpers that drive the window and wait for its signals. TestEnvironment installs the program
 * folder override and the scripted dialogs in its constructor and removes them in its destructor,
 * so windows must be made and destroyed while it lives. Each waiting helper creates its QSignalSpy
 * before the action that emits, then waits at most 10 seconds.
 */
#include "tests/gui/GuiTestSupport.h"

#include "app/window/SongListModel.h"
#include "device/DeviceMonitor.h"
#include "platform/ProgramFolder.h"
#include "tests/support/DbImageBuilder.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

namespace guitest {

namespace {

// Every key the window's texts use in these tests.
const char* const testKeys[] = {"Capacity: %.2 fGB Free: %.2f GB",
                                "Capacity: %.2f MB Free: %.2f MB",
                                "iPod has been disconnected with the computer!",
                                "Loading information, Please wait ...",
                                "Loading songs information, Please wait ...",
                                "Sorry ! Can not support your iPod!",
                                "Backup Complete!",
                                "Backup Faile!",
                                "Restore Complete!",
                                "Restore Faile!",
                                "Song",
                                "Playlist",
                                "iPod Photo",
                                "Backup Playlist",
                                "Restore Playlist",
                                "Language",
                                "Donate",
                                "iPod Playlists",
                                "Ablum",
                                "Artist",
                                "Genre",
                                "File Type",
                                "Title",
                                "Comment",
                                "Composer",
                                "File Path",
                                "Song ID",
                                "Add",
                                "Delete",
                                "Song Info ...",
                                "Copy To ...",
                                "New Playlist",
                                "New Smart Playlist",
                                "Rename",
                                "Hide mp3 Player",
                                "Show mp3 Player",
                                "Add Song(s)...",
                                "Play",
                                "Add to",
                                "Rating",
                                "None",
                                "Title :",
                                "Ablum :",
                                "Artist :",
                                "Genre :",
                                "Composer :",
                                "Comment :",
                                "Rating :",
                                "Save ID3 Info",
                                "OK",
                                "Cancel",
                                "Your Donate,It will be there!"};

// Reports whatever the shared FakeWorld's volume list holds at the moment of the call, so a test
// that reassigns world->volumes changes what the window's next scan sees without touching the
// window.
class FakeVolumeSource final : public platform::VolumeSource {
public:
    explicit FakeVolumeSource(std::shared_ptr<FakeWorld> world) : world_(std::move(world)) {}
    QList<platform::Volume> Volumes() const override { return world_->volumes; }

private:
    std::shared_ptr<FakeWorld> world_;
};

}  // namespace

// Builds INI text with CRLF line ends: a [Strings] section whose LanguageType is the caption, then
// one line per test key mapping it to prefix + key; for example caption "Test" and prefix "E:"
// give "LanguageType=Test" and "Song=E:Song".
QByteArray TestLanguageFile(const QString& caption, const QString& prefix) {
    QByteArray text = "[Strings]\r\nLanguageType=" + caption.toUtf8() + "\r\n";
    for (const char* key : testKeys) {
        QByteArray value = prefix.toUtf8() + key;
        // The two capacity keys get a format pattern with two %.2f numbers instead of prefix +
        // key, so the window still has numbers to fill in; the key containing "GB" gets the GB
        // pattern, the other one the MB pattern.
        if (QByteArray(key).startsWith("Capacity")) {
            // Patterns in the form the shipped files use.
            value = prefix.toUtf8() +
                    (QByteArray(key).contains("GB") ? "%.2f GB / %.2f GB" : "%.2f MB / %.2f MB");
        }
        text += QByteArray(key) + "=" + value + "\r\n";
    }
    return text;
}

// The language files and Lang.ini are written before the program folder is pointed at the
// temporary folder, so they already exist when any window reads them; each map key is a file name
// inside Lang, and storedLanguage becomes the Language entry of the [Default] section.
TestEnvironment::TestEnvironment(const QMap<QString, QByteArray>& languageFiles,
                                 const QString& storedLanguage) {
    QDir().mkpath(langFolder());
    for (auto it = languageFiles.begin(); it != languageFiles.end(); ++it)
        WriteFile(langFolder() + '/' + it.key(), it.value());
    WriteFile(langFolder() + QStringLiteral("/Lang.ini"),
              "[Default]\r\nLanguage=" + storedLanguage.toUtf8() + "\r\n");
    platform::OverrideProgramFolder(dir_.path() + '/');
    scopedDialogs_ = std::make_unique<platform::ScopedDialogs>(dialogs);
}

// Undoes the constructor in reverse order: the dialogs scope is released first, then the override
// is cleared with an empty string; the temporary folder itself goes when dir_ is destroyed
// afterwards.
TestEnvironment::~TestEnvironment() {
    scopedDialogs_.reset();
    platform::OverrideProgramFolder(QString());
}

// One file, "Test.lng", captioned "Test" with prefix "E:", which matches the constructor's default
// stored language "Test".
QMap<QString, QByteArray> TestEnvironment::DefaultLanguageFiles() {
    return {{QStringLiteral("Test.lng"),
             TestLanguageFile(QStringLiteral("Test"), QStringLiteral("E:"))}};
}

// Only joins the strings; nothing is created, so callers such as MakeDevice make the folders.
QString TestEnvironment::path(const QString& relative) const {
    return dir_.path() + '/' + relative;
}

// The window gets the audio factory as given, a copy of popupMenu as it is now (a later change to
// popupMenu does not reach this window), and a volume source and drive measure that both hold
// world, so the world outlives the environment's own pointer if needed.
std::unique_ptr<TForm1> TestEnvironment::makeWindow(
    std::function<std::unique_ptr<platform::AudioPlayer>()> audio) {
    TForm1::Seams seams;
    seams.createAudioPlayer = std::move(audio);
    seams.popupMenu = popupMenu;
    seams.volumes = std::make_unique<FakeVolumeSource>(world);
    // Looks the root up in world->drives at each call; an unknown root gets DriveSpace{1000000000,
    // 500000000}, the header's 1 GB with half free.
    seams.measureDrive = [shared = world](const QString& root) {
        return shared->drives.value(root, TForm1::DriveSpace{1000000000, 500000000});
    };
    return std::make_unique<TForm1>(std::move(seams));
}

// Parent folders are created first; a file that cannot be opened is left unwritten with no error
// reported.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

// A missing or unreadable file yields an empty array, which callers cannot tell from an empty
// file.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The iPod_Control/iTunes folders are always created; with an empty database no iTunesDB is
// written, yet its path is still returned.
QString MakeDevice(const QString& root, const QByteArray& database) {
    const QString folder = root + QStringLiteral("/iPod_Control/iTunes");
    QDir().mkpath(folder);
    const QString dbPath = folder + QStringLiteral("/iTunesDB");
    if (!database.isEmpty()) WriteFile(dbPath, database);
    return dbPath;
}

namespace {

// Two pairs differ only in case (albums "Blue" and "blue", artists "abc" and "ABC"), the file
// types of tracks 11 and 12 differ only in case, and tracks 12 and 14 have an empty genre.
std::vector<dbtest::Track> smallTracks() {
    using dbtest::Track;
    // Each location is built from the id, e.g. id 11 gives ":iPod_Control:Music:F01:T11.mp3";
    // comment and composer are set empty.
    auto track = [](quint32 id, const char* title, const char* album, const char* artist,
                    const char* genre, const char* type) {
        return Track(id)
            .Title(title)
            .Album(album)
            .Artist(artist)
            .Genre(genre)
            .FileType(type)
            .Comment("")
            .Composer("")
            .Location(QStringLiteral(":iPod_Control:Music:F01:T%1.mp3").arg(id));
    };
    return {track(11, "One", "Blue", "abc", "Rock", "MPEG audio file"),
            track(12, "Two", "blue", "ABC", "", "mpeg audio file"),
            track(13, "Three", "Red", "Zed", "Pop", "MPEG audio file"),
            track(14, "Four", "Green", "Ann", "", "WAV audio file")};
}

}  // namespace

// The master playlist "Library" holds all four ids, "Mix" holds 13 then 11 in that order, and
// "Empty" has no items.
QByteArray SmallLibrary() {
    using dbtest::Playlist;
    return dbtest::DbImageBuilder()
        .Tracks(smallTracks())
        .Playlists({Playlist("Library").Master().Items({11, 12, 13, 14}),
                    Playlist("Mix").Items({13, 11}), Playlist("Empty")})
        .Build()
        .bytes;
}

// Identical to SmallLibrary except that "Mix" is absent, so the two images differ by one playlist.
QByteArray SmallLibraryWithoutMix() {
    using dbtest::Playlist;
    return dbtest::DbImageBuilder()
        .Tracks(smallTracks())
        .Playlists({Playlist("Library").Master().Items({11, 12, 13, 14}), Playlist("Empty")})
        .Build()
        .bytes;
}

// Column 0 of each direct child of the root, in child order; deeper items are not included.
QStringList ChildTexts(const TForm1& window) {
    QStringList texts;
    for (int i = 0; i < window.rootNode()->childCount(); ++i)
        texts.append(window.rootNode()->child(i)->text(0));
    return texts;
}

// Exact, case-sensitive comparison of column 0; the first matching child is returned, nullptr when
// none matches.
QTreeWidgetItem* ChildNamed(const TForm1& window, const QString& text) {
    for (int i = 0; i < window.rootNode()->childCount(); ++i) {
        if (window.rootNode()->child(i)->text(0) == text) return window.rootNode()->child(i);
    }
    return nullptr;
}

// Reads through the list view's model, so rows come in the order that model holds them, as display
// data turned into strings.
QStringList SongColumn(const TForm1& window, int column) {
    QStringList texts;
    const QAbstractItemModel* model = window.SongPlayList->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

// The selection is cleared first, so any row not listed ends up unselected; each listed row is
// selected whole through its column 0 index in songListModel().
void SelectSongRows(TForm1& window, const QList<int>& rows) {
    QItemSelectionModel* selection = window.SongPlayList->selectionModel();
    selection->clearSelection();
    for (int row : rows) {
        selection->select(window.songListModel()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// The spy exists before the tick; the result is false when no deviceFound arrives within 10
// seconds.
bool ScanAndWaitForBinding(TForm1& window) {
    QSignalSpy found(window.deviceMonitor(), &device::DeviceMonitor::deviceFound);
    window.Timer1Timer();
    return found.wait(10000);
}

// Replaces the whole volume list with one entry for root; the fill spy is set up before the scan
// so a fill that ends during the binding is counted, and with expectFill false only the binding is
// awaited.
bool BindAndWait(TForm1& window, FakeWorld& world, const QString& root, bool expectFill) {
    world.volumes = {{root, true}};
    QSignalSpy filled(&window, &TForm1::treeFillFinished);
    if (!ScanAndWaitForBinding(window)) return false;
    return !expectFill || QTest::qWaitFor([&] { return filled.count() > 0; }, 10000);
}

// A null nodeText selects the root itself; otherwise it names a direct child, and a missing child
// returns false at once without waiting.
bool SelectAndWait(TForm1& window, const QString& nodeText) {
    QTreeWidgetItem* node = nodeText.isNull() ? window.rootNode() : ChildNamed(window, nodeText);
    if (node == nullptr) return false;
    QSignalSpy listed(&window, &TForm1::songListFillFinished);
    window.TreeView1->setCurrentItem(node);
    return QTest::qWaitFor([&] { return listed.count() > 0; }, 10000);
}

// Both moves the combo box to modeIndex and calls ComboBox1Select with the same index, then waits
// for treeFillFinished.
bool PickModeAndWait(TForm1& window, int modeIndex) {
    QSignalSpy filled(&window, &TForm1::treeFillFinished);
    window.ComboBox1->setCurrentIndex(modeIndex);
    window.ComboBox1Select(modeIndex);
    return QTest::qWaitFor([&] { return filled.count() > 0; }, 10000);
}

// True once commandFinished has been emitted at least once within 10 seconds of the trigger.
bool TriggerAndWait(TForm1& window, QAction* command) {
    QSignalSpy shown(&window, &TForm1::commandFinished);
    command->trigger();
    return QTest::qWaitFor([&] { return shown.count() > 0; }, 10000);
}

}  // namespace guitest

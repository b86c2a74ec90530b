#pragma once
// What every main window test needs: a program folder of its own with a
// language folder, a volume list the test changes, drive sizes it chooses,
// scripted dialogs, and a synthetic device folder.
#include "app/window/TForm1.h"
#include "platform/ScriptedDialogs.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/volumes/Volume.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPoint;
class QTreeWidgetItem;

namespace guitest {

using tlapp::TForm1;

// The English texts of the test language: each key maps to "E:" + key, so a
// test sees that a text went through the language file.
QByteArray TestLanguageFile(const QString& caption, const QString& prefix);

// Volumes, drive sizes and dialogs shared between a test and its window.
struct FakeWorld {
    QList<platform::Volume> volumes;
    QMap<QString, TForm1::DriveSpace> drives;  // by root; missing: 1 GB, half free
};

// A temporary program folder with "Lang/" holding the given files, installed
// for the life of the object; scripted dialogs likewise.
class TestEnvironment {
public:
    // `languageFiles`: file name to contents; `storedLanguage`: "Lang.ini".
    explicit TestEnvironment(
        const QMap<QString, QByteArray>& languageFiles = DefaultLanguageFiles(),
        const QString& storedLanguage = QStringLiteral("Test"));
    ~TestEnvironment();

    static QMap<QString, QByteArray> DefaultLanguageFiles();

    QString root() const { return dir_.path(); }
    QString langFolder() const { return dir_.path() + QStringLiteral("/Lang"); }
    // A folder for devices and other files, inside the temporary folder.
    QString path(const QString& relative) const;

    std::shared_ptr<FakeWorld> world = std::make_shared<FakeWorld>();
    platform::ScriptedDialogs dialogs;
    // How windows made later open their context menus (empty: they pop up).
    std::function<void(QMenu* menu, const QPoint& at)> popupMenu;

    // A window over this environment's fake volumes and drive sizes; its
    // audio player component from `audio` (empty: the system's output).
    std::unique_ptr<TForm1> makeWindow(
        std::function<std::unique_ptr<platform::AudioPlayer>()> audio = {});

private:
    QTemporaryDir dir_;
    std::unique_ptr<platform::ScopedDialogs> scopedDialogs_;
};

// A device folder at `root`; `database` empty: none. Returns the DB path.
QString MakeDevice(const QString& root, const QByteArray& database);
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// The small library the browsing tests use: four tracks, three playlists.
QByteArray SmallLibrary();
// The same library without the playlist "Mix".
QByteArray SmallLibraryWithoutMix();

// The texts of the root's children, in tree order.
QStringList ChildTexts(const TForm1& window);
QTreeWidgetItem* ChildNamed(const TForm1& window, const QString& text);
// Column `column` of every row of the song list.
QStringList SongColumn(const TForm1& window, int column);
// Selects exactly the song list's rows `rows`.
void SelectSongRows(TForm1& window, const QList<int>& rows);

// One scan (a Timer1 tick), then the wait for the binding of the device it
// found (the first backup copy runs off the GUI thread); false without one.
bool ScanAndWaitForBinding(TForm1& window);
// Binds the volume list to one removable device and scans; waits for the
// binding, and for the tree fill when the device has playlists.
bool BindAndWait(TForm1& window, FakeWorld& world, const QString& root, bool expectFill = true);
// Selects a node (as a click would) and waits for its song list.
bool SelectAndWait(TForm1& window, const QString& nodeText);
// Picks a browse mode (as the user would) and waits for the tree fill.
bool PickModeAndWait(TForm1& window, int modeIndex);
// Triggers a menu command whose work runs in the core (backup, restore, the
// hidden open command) and waits until the window has shown its outcome.
bool TriggerAndWait(TForm1& window, QAction* command);

}  // namespace guitest

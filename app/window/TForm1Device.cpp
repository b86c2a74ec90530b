// The device side of the window: showing a bound device, undoing the views
// when it is removed, the capacity text, and the hidden open-database command.
// The binding itself is the core's.
#include "app/window/TForm1.h"

#include "app/window/SongListModel.h"
#include "core/JobFailure.h"
#include "core/LibrarySession.h"
#include "core/OpenDatabaseJob.h"
#include "core/preview/PreviewPlayer.h"
#include "device/CapacityText.h"
#include "language/Multilanguage.h"
#include "platform/Dialogs.h"
#include "platform/DiskSpaceKludge.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

namespace tlapp {

void TForm1::startDeviceMonitor() {
    // The window's own timer drives the scan, so "Timer1 stopped" keeps
    // meaning "a device is found" for every command that asks. Timer1 stops
    // with the find itself, not when the binding (the first backup copy, off
    // the GUI thread) is reported; a device that goes before then is scanned
    // for again.
    connect(session_.get(), &tlcore::LibrarySession::deviceFindStarted, Timer1, &QTimer::stop);
    connect(session_.get(), &tlcore::LibrarySession::deviceFindDropped, Timer1,
            qOverload<>(&QTimer::start));
    connect(session_.get(), &tlcore::LibrarySession::jobsCancelled, this, &TForm1::onJobsCancelled);
    connect(session_.get(), &tlcore::LibrarySession::deviceBound, this, &TForm1::onDeviceFound);
    connect(session_.get(), &tlcore::LibrarySession::deviceRemoved, this, &TForm1::onDeviceRemoved);
    connect(session_.get(), &tlcore::LibrarySession::writeRefusalChanged, this,
            &TForm1::onWriteRefusalChanged);
    // Another program changed the database: the views show the catalogue
    // the core has read again.
    connect(session_.get(), &tlcore::LibrarySession::catalogueRefreshed, this, [this] {
        clearSongList();
        startTreeFill(false);
    });
    Timer1->start();
}

void TForm1::Timer1Timer() {
    session_->ScanNow();
}

// A device still being bound has no DbPath nor drive yet for the commands.
bool TForm1::isDeviceBound() const {
    return !Timer1->isActive() && !session_->IsBinding();
}

// A binding: the core has stopped scanning and kept the first backup copy.
void TForm1::onDeviceFound(const QString&, const QString& dbPath) {
    Timer1->stop();
    iPodDiskInfo();
    iPodInfo->show();
    if (dbPath.isEmpty()) return;  // a device without a database: the capacity only
    clearSongList();
    clearTreeChildren();
    // The playlist titles are read by the tree fill itself, first: a large
    // database is then never read on the GUI thread. A file that is no
    // database ends the fill with the status text and DbPath emptied; no
    // titles, with the root alone.
    ComboBox1->setCurrentIndex(0);
    startTreeFill(true);
}

// The entries that change the library. Copying out, playing and the song
// information (its OK is refused by the core) stay; so does restoring the
// device's own backup copy.
namespace {

QList<QAction*> EditingEntries(const MainWindowMenus& m) {
    return {m.N1,
            m.N2,
            m.N3,
            m.N4,
            m.Rename1,
            m.iPodPhoto1,
            m.ADD1,
            m.DelPlayListName1,
            m.NewSmartPlaylist1,
            m.NewSmartPlaylist2,
            m.NewPlaylist1,
            m.ModifPlaylistName,
            m.addSongs1,
            m.SongIDToPlaylist1->menuAction(),
            m.Rating1->menuAction(),
            m.DelSongs1};
}

}  // namespace

// A device the writers refuse stays browsable: the entries that would change
// it are off (a key that clicks one does nothing, and the core refuses any
// edit that still asks), and why is shown once, when the device is opened.
void TForm1::onWriteRefusalChanged(const QString& refusal) {
    for (QAction* entry : EditingEntries(menus_))
        entry->setEnabled(refusal.isEmpty());
    if (refusal.isEmpty()) return;
    platform::dialogs().showMessage(refusal, windowTitle(), platform::MessageIcon::Warning);
}

// The core cancelled a fill: the controls it had disabled come back.
void TForm1::onJobsCancelled() {
    ComboBox1->setEnabled(true);
    Panel2->setEnabled(true);
    setStatusText(QString());
}

// The core has seen the bound volume go, emptied the catalogue and scans again.
void TForm1::onDeviceRemoved() {
    if (iPodInfo->isHidden()) return;
    preview_->deviceRemoved();  // stops at once and lets go of the song's file
    iPodInfo->hide();
    iPodInfo->setFixedHeight(DeviceStripHeight);  // the player row folds away
    ShowMp3->show();
    HideMp3->hide();
    Timer1->start();
    clearTreeChildren();
    clearSongList();
    platform::dialogs().showMessage(
        tllang::Translate(QStringLiteral("iPod has been disconnected with the computer!")),
        windowTitle(), platform::MessageIcon::Warning);
}

void TForm1::iPodDiskInfo() {
    const QString& drive = session_->IpodDrive();
    if (drive.isEmpty()) return;
    const DriveSpace space = seams_.measureDrive ? seams_.measureDrive(drive)
                                                 : DriveSpace{platform::DriveTotalBytes(drive),
                                                              platform::DriveFreeBytes(drive)};
    const std::optional<QString> text = device::CapacityText(
        space.totalBytes, space.freeBytes, device::TranslatedCapacityPatterns(), QLocale::system());
    if (!text) return;  // not measurable, or a pattern that cannot show two numbers
    InfoMessage->setText(*text);
    InfoMessage->adjustSize();
    iPodInfoResize();
}

// The titles and tracks of the chosen file are read by the core; the tree
// then lists the titles in file order, unsorted.
void TForm1::N6Click() {
    // A job holds the catalogue; binding another file now would mix both, so
    // no dialog asks for one meanwhile.
    const QStringList chosen =
        DbBusy ? QStringList()
               : platform::dialogs().chooseOpenFiles(QString(), QString(),
                                                     QStringLiteral("iTunesDB (iTunesDB)"), false);
    tlcore::OpenDatabaseJob* job =
        chosen.isEmpty() || DbBusy ? nullptr : session_->OpenDatabase(chosen.first());
    if (job == nullptr) {
        showDatabaseCaption();
        emit commandFinished();
        return;
    }
    clearSongList();
    clearTreeChildren();
    connect(job, &tlcore::Job::finished, this, [this] {
        const QStringList& titles = session_->catalogue().PlaylistNames;
        if (!titles.isEmpty()) {
            setPlaylistNodes(titles);  // editable, as the fill's are
            showDatabaseCaption();
        }
        emit commandFinished();
    });
    connect(job, &tlcore::Job::failed, this, [this](const tlcore::JobFailure& failure) {
        if (!failure.userMessageKey.isEmpty()) {
            setStatusText(tllang::Translate(failure.userMessageKey));
        } else {
            showFailure(failure);
            showDatabaseCaption();
        }
        emit commandFinished();
    });
}

void TForm1::showDatabaseCaption() {
    if (session_->DbPath().isEmpty()) return;
    setWindowTitle(QStringLiteral("ReadiTunesDB---") +
                   QDir::toNativeSeparators(session_->DbPath()));
    update();
}

}  // namespace tlapp

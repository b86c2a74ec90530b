// The device side of the window: binding a found device, undoing the binding
// when it is removed, the capacity text, and the hidden open-database command.
#include "app/window/TForm1.h"

#include "app/window/SongListModel.h"
#include "db/CatalogueReaders.h"
#include "device/CapacityText.h"
#include "device/DeviceFiles.h"
#include "device/DeviceMonitor.h"
#include "language/Multilanguage.h"
#include "platform/Dialogs.h"
#include "platform/DiskSpaceKludge.h"
#include "platform/volumes/MountedVolumeSource.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QScopedValueRollback>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

void TForm1::startDeviceMonitor() {
    std::unique_ptr<platform::VolumeSource> volumes = std::move(seams_.volumes);
    if (!volumes) volumes = std::make_unique<platform::MountedVolumeSource>();
    monitor_ = new device::DeviceMonitor(std::move(volumes), this);
    // The window's own timer drives the scan, so "Timer1 stopped" keeps
    // meaning "a device is found" for every command that asks; the monitor's
    // timer would scan a second time per tick after every removal.
    monitor_->SetScanDrivenExternally(true);
    // Timer1 stops with the find itself, not when the binding (the first
    // backup copy, off the GUI thread) is reported; a device that goes before
    // then is scanned for again.
    connect(monitor_, &device::DeviceMonitor::deviceFindStarted, Timer1, &QTimer::stop);
    connect(monitor_, &device::DeviceMonitor::deviceFindDropped, Timer1,
            qOverload<>(&QTimer::start));
    connect(monitor_, &device::DeviceMonitor::deviceFound, this, &TForm1::onDeviceFound);
    connect(monitor_, &device::DeviceMonitor::deviceRemoved, this, &TForm1::onDeviceRemoved);
    Timer1->start();
}

void TForm1::Timer1Timer() {
    monitor_->ScanNow();
}

// A device still being bound has no DbPath nor drive yet for the commands.
bool TForm1::isDeviceBound() const {
    return !Timer1->isActive() && !monitor_->IsBinding();
}

// A binding: the monitor has stopped scanning and kept the first backup copy.
void TForm1::onDeviceFound(const QString& root, const QString& dbPath) {
    Timer1->stop();
    ipodDrive_ = root;
    dbPath_ = device::DatabaseFile(root);
    iPodDiskInfo();
    iPodInfo->show();
    if (dbPath.isEmpty()) {
        // A device without a database: the capacity only, until it is removed.
        dbPath_.clear();
        return;
    }
    // A fill still running belongs to the time without a device (a mode
    // picked meanwhile); the device's own fill replaces it.
    cancelRunningFills();
    clearSongList();
    clearTreeChildren();
    // The playlist titles are read by the tree fill itself, first: a large
    // database is then never read on the GUI thread. A file that is no
    // database ends the fill with the status text and DbPath emptied; no
    // titles, with the root alone.
    ComboBox1->setCurrentIndex(0);
    startTreeFill(true);
}

// Reads the playlist titles of DbPath afresh, on the GUI thread (the hidden
// open command) (titles of an earlier device or
// database never stay behind). A file that is no database unbinds it and
// says so in the status text.
bool TForm1::readPlaylistNames() {
    catalogue_.PlaylistNames.clear();
    catalogue_.OrdinaryPlaylists.clear();
    const tldb::DbStatus status =
        tldb::ReadPlaylistNames(dbPath_, catalogue_.PlaylistNames, catalogue_.OrdinaryPlaylists);
    if (status.ok) return true;
    showUnsupportedDatabase(status.userMessageKey);
    return false;
}

void TForm1::showUnsupportedDatabase(const QString& userMessageKey) {
    dbPath_.clear();
    setStatusText(
        Translate(userMessageKey.isEmpty() ? tldb::kUnsupportedIpodMessage : userMessageKey));
}

// The monitor has seen the bound volume go and scans again.
void TForm1::onDeviceRemoved() {
    if (iPodInfo->isHidden()) return;
    // A fill still running must not hand the emptied catalogue results read
    // from the vanished file: it is cancelled and whatever it sends dropped.
    cancelRunningFills();
    dbPath_.clear();
    iPodInfo->hide();
    iPodInfo->setFixedHeight(DeviceStripHeight);  // the player row folds away
    ShowMp3->show();
    HideMp3->hide();
    Timer1->start();
    clearTreeChildren();
    clearSongList();
    catalogue_.Clear();
    platform::dialogs().showMessage(
        Translate(QStringLiteral("iPod has been disconnected with the computer!")), windowTitle(),
        platform::MessageIcon::Warning);
}

void TForm1::cancelRunningFills() {
    ++generation_;
    for (const QPointer<QThread>& worker : std::as_const(workers_)) {
        if (worker) worker->requestInterruption();
    }
    if (DbBusy.exchange(false)) {
        ComboBox1->setEnabled(true);
        Panel2->setEnabled(true);
        setStatusText(QString());
    }
}

void TForm1::iPodDiskInfo() {
    if (ipodDrive_.isEmpty()) return;
    const DriveSpace space =
        seams_.measureDrive ? seams_.measureDrive(ipodDrive_)
                            : DriveSpace{DriveTotalBytes(ipodDrive_), DriveFreeBytes(ipodDrive_)};
    const std::optional<QString> text = device::CapacityText(
        space.totalBytes, space.freeBytes, device::TranslatedCapacityPatterns(), QLocale::system());
    if (!text) return;  // not measurable, or a pattern that cannot show two numbers
    InfoMessage->setText(*text);
    InfoMessage->adjustSize();
    iPodInfoResize();
}

void TForm1::N6Click() {
    const QStringList chosen = platform::dialogs().chooseOpenFiles(
        QString(), QString(), QStringLiteral("iTunesDB (iTunesDB)"), false);
    // A fill holds the catalogue; binding another file now would mix both.
    if (!chosen.isEmpty() && !DbBusy) {
        dbPath_ = chosen.first();
        clearSongList();
        clearTreeChildren();
        if (!readPlaylistNames() || catalogue_.PlaylistNames.isEmpty()) return;
        {
            const QScopedValueRollback<bool> itself(changingTreeItself_, true);
            for (const QString& title : std::as_const(catalogue_.PlaylistNames))
                rootNode()->addChild(new QTreeWidgetItem({title}));
            rootNode()->setExpanded(true);
        }
        auto songs = std::make_shared<WindowCatalogue::SongRecords>();
        tldb::ReadCatalogue(dbPath_, *songs, catalogue_.SongIds, catalogue_.FileTypeNames);
        catalogue_.SongList = std::move(songs);
    }
    if (!dbPath_.isEmpty()) {
        setWindowTitle(QStringLiteral("ReadiTunesDB---") + QDir::toNativeSeparators(dbPath_));
        update();
    }
}

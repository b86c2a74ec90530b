// The backup and restore commands of the main menu. Both copy whole files
// atomically (the target is the old file or the complete copy).
#include "app/window/TForm1.h"

#include "device/DatabaseBackup.h"
#include "device/DeviceFiles.h"
#include "language/Multilanguage.h"
#include "platform/Dialogs.h"

#include <QComboBox>

namespace {

void showResult(const QString& key, const QString& caption, bool ok) {
    platform::dialogs().showMessage(
        Translate(key), caption,
        ok ? platform::MessageIcon::Information : platform::MessageIcon::Warning);
}

}  // namespace

// Both commands need a bound device and no long operation running;
// otherwise a click does nothing and shows nothing.
void TForm1::BackupClick() {
    if (DbBusy || !isDeviceBound()) return;
    setCursor(Qt::WaitCursor);
    const bool copied = device::BackupDatabase(ipodDrive_);
    showResult(copied ? QStringLiteral("Backup Complete!") : QStringLiteral("Backup Faile!"),
               windowTitle(), copied);
    unsetCursor();
}

void TForm1::RestoreClick() {
    if (DbBusy || !isDeviceBound()) return;
    setCursor(Qt::WaitCursor);
    if (!device::RestoreDatabase(ipodDrive_)) {
        showResult(QStringLiteral("Restore Faile!"), windowTitle(), false);
        unsetCursor();
        return;
    }
    dbPath_ = device::DatabaseFile(ipodDrive_);
    showResult(QStringLiteral("Restore Complete!"), windowTitle(), true);
    // The reload, once the user has closed the message.
    ComboBox1->setCurrentIndex(0);
    clearSongList();
    clearTreeChildren();
    iPodDiskInfo();
    // The fill reads the playlist titles first, off the GUI thread; a
    // restored file that is no database ends it with the status text.
    startTreeFill(true);
    unsetCursor();
}

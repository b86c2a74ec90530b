// The backup and restore commands of the main menu. The core copies the whole
// file atomically, off the GUI thread (the target is the old file or the
// complete copy); the window shows the outcome and reloads after a restore.
#include "app/window/TForm1.h"

#include "core/DatabaseCopyJobs.h"
#include "core/LibrarySession.h"
#include "language/Multilanguage.h"
#include "platform/Dialogs.h"

#include <QComboBox>

namespace tlapp {

namespace {

void showResult(const QString& key, const QString& caption, bool ok) {
    platform::dialogs().showMessage(
        tllang::Translate(key), caption,
        ok ? platform::MessageIcon::Information : platform::MessageIcon::Warning);
}

}  // namespace

// Both commands need a bound device and no long operation running;
// otherwise a click does nothing and shows nothing. The hourglass stays
// until the outcome has been shown.
void TForm1::BackupClick() {
    if (DbBusy || !isDeviceBound()) return;
    tlcore::BackupJob* job = session_->Backup();
    if (job == nullptr) return;
    setCursor(Qt::WaitCursor);
    auto shown = [this](bool copied) {
        showResult(copied ? QStringLiteral("Backup Complete!") : QStringLiteral("Backup Faile!"),
                   windowTitle(), copied);
        unsetCursor();
        emit commandFinished();
    };
    connect(job, &tlcore::Job::finished, this, [shown] { shown(true); });
    connect(job, &tlcore::Job::failed, this, [shown] { shown(false); });
}

void TForm1::RestoreClick() {
    if (DbBusy || !isDeviceBound()) return;
    tlcore::RestoreJob* job = session_->Restore();
    if (job == nullptr) return;
    setCursor(Qt::WaitCursor);
    connect(job, &tlcore::Job::failed, this, [this] {
        showResult(QStringLiteral("Restore Faile!"), windowTitle(), false);
        unsetCursor();
        emit commandFinished();
    });
    connect(job, &tlcore::Job::finished, this, [this] {
        // The core has bound the restored database again.
        showResult(QStringLiteral("Restore Complete!"), windowTitle(), true);
        // The reload, once the user has closed the message.
        ComboBox1->setCurrentIndex(0);
        clearSongList();
        clearTreeChildren();
        iPodDiskInfo();
        // The fill reads the playlist titles first; a restored file that is
        // no database ends it with the status text.
        startTreeFill(true);
        unsetCursor();
        emit commandFinished();
    });
}

}  // namespace tlapp

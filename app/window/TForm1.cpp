#include "app/window/TForm1.h"

#include "app/window/SongListModel.h"
#include "app/window/SongListPreviewSource.h"
#include "core/JobFailure.h"
#include "core/LibrarySession.h"
#include "core/preview/PreviewPlayer.h"
#include "language/Multilanguage.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"

#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace tlapp {

TForm1::TForm1(QWidget* parent) : TForm1(Seams{}, parent) {}

TForm1::TForm1(Seams seams, QWidget* parent)
    : QMainWindow(parent),
      session_(std::make_unique<tlcore::LibrarySession>(std::move(seams.volumes))),
      DbBusy(session_->DbBusy),
      seams_(std::move(seams)) {
    setWindowTitle(QStringLiteral("Track Lark"));
    resize(DesignedClientWidth, DesignedClientHeight);
    buildControls();
    connectControlEvents();
    startDeviceMonitor();
    FormCreate();
}

// What the window does once its controls exist: the temporary folder, the
// interface language with its submenu (which applies the chosen language).
void TForm1::FormCreate() {
    tempDir_ = platform::TempDir();
    tllang::GetLanguageName();
    tllang::LoadLanguage();
    buildLanguageMenu();
}

// Nothing the core still runs may reach the window: its jobs are cancelled
// first, then the controls go while the core they ask still exists, and the
// core (a member) joins the jobs' bodies last.
TForm1::~TForm1() {
    preview_->FormDestroy();  // stops the song and joins the audio thread
    Timer1->stop();
    session_->runner().cancelAll();
    delete takeCentralWidget();
}

const tldb::Catalogue& TForm1::catalogue() const {
    return session_->catalogue();
}

const QString& TForm1::IpodDrive() const {
    return session_->IpodDrive();
}

const QString& TForm1::DbPath() const {
    return session_->DbPath();
}

device::DeviceMonitor* TForm1::deviceMonitor() const {
    return session_->deviceMonitor();
}

void TForm1::setStatusText(const QString& text) {
    TmpMsg->setText(text);
    TmpMsg->adjustSize();
    iPodInfoResize();
    emit statusTextChanged(text);
}

// The standard error box: the engine's own words, which name the offset of
// a damaged chunk.
void TForm1::showFailure(const tlcore::JobFailure& failure) {
    platform::dialogs().showMessage(failure.message, windowTitle(), platform::MessageIcon::Error);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownBefore_) return;
    shownBefore_ = true;
    applyMinimumWidth();
    centreOnScreen();
    FormShow();
}

// The narrowest width counts the frame; Qt limits the client area, so the
// frame's share is taken off once the window system has added its frame.
void TForm1::applyMinimumWidth() {
    const int frameWidth = frameGeometry().width() - geometry().width();
    setMinimumWidth(MinimumWindowWidth - qMax(0, frameWidth));
}

void TForm1::centreOnScreen() {
    const QScreen* target = screen();
    if (target == nullptr) return;
    QRect frame = frameGeometry();
    frame.moveCenter(target->availableGeometry().center());
    move(frame.topLeft());
}

}  // namespace tlapp

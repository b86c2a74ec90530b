#include "app/window/TForm1.h"

#include "app/window/SongListModel.h"
#include "language/Multilanguage.h"
#include "platform/Files.h"

#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QThread>
#include <QTimer>

TForm1::TForm1(QWidget* parent) : TForm1(Seams{}, parent) {}

TForm1::TForm1(Seams seams, QWidget* parent) : QMainWindow(parent), seams_(std::move(seams)) {
    setWindowTitle(QStringLiteral("Track Lark"));
    resize(DesignedClientWidth, DesignedClientHeight);
    buildControls();
    connectControlEvents();
    startDeviceMonitor();
    FormCreate();
}

// What the window does once its controls exist: the temporary folder, the
// interface language with its submenu (which applies the chosen language).
// The catalogue lists exist from the start (WindowCatalogue).
void TForm1::FormCreate() {
    tempDir_ = platform::TempDir();
    GetLanguageName();
    LoadLanguage();
    buildLanguageMenu();
}

// No worker may outlive the window: each is asked to stop and joined before
// the controls and the catalogue go away.
TForm1::~TForm1() {
    PlayTimer->stop();
    Timer1->stop();
    stopWorkers();
}

void TForm1::stopWorkers() {
    ++generation_;
    for (const QPointer<QThread>& worker : std::as_const(workers_)) {
        if (worker) worker->requestInterruption();
    }
    for (const QPointer<QThread>& worker : std::as_const(workers_)) {
        if (worker) worker->wait();
    }
}

void TForm1::setStatusText(const QString& text) {
    TmpMsg->setText(text);
    TmpMsg->adjustSize();
    iPodInfoResize();
    emit statusTextChanged(text);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownBefore_) return;
    shownBefore_ = true;
    applyMinimumWidth();
    centreOnScreen();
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

#include "app/window/TForm1.h"

#include <QScreen>
#include <QShowEvent>

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Track Lark"));
    resize(DesignedClientWidth, DesignedClientHeight);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shownBefore_)
        return;
    shownBefore_ = true;
    applyMinimumWidth();
    centreOnScreen();
}

// The narrowest width counts the frame; Qt limits the client area, so the
// frame's share is taken off once the window system has added its frame.
void TForm1::applyMinimumWidth()
{
    const int frameWidth = frameGeometry().width() - geometry().width();
    setMinimumWidth(MinimumWindowWidth - qMax(0, frameWidth));
}

void TForm1::centreOnScreen()
{
    const QScreen* target = screen();
    if (target == nullptr)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(target->availableGeometry().center());
    move(frame.topLeft());
}

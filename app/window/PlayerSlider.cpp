/*
 * Paints a groove and a thumb placed by position_ within 0..maximum_, and turns left-button mouse
 * events into the mouseDown, mouseUp and changed signals. A press on the thumb sets dragging_;
 * moves then write position_ directly through positionAt. The release emits changed only when a
 * move really altered the position. setPosition, used by the owner, repaints but emits nothing.
 */
#include "app/window/PlayerSlider.h"

#include <QMouseEvent>
#include <QPainter>

namespace tlapp {

namespace {

const QColor grooveColour(150, 154, 160);
const QColor filledColour(72, 140, 220);
const QColor thumbColour(236, 238, 242);
const QColor thumbHighlightColour(190, 216, 250);
const QColor outlineColour(96, 100, 108);
const QColor disabledColour(190, 190, 190);

}  // namespace

PlayerSlider::PlayerSlider(int maximum, QWidget* parent) : QWidget(parent), maximum_(maximum) {
    setMouseTracking(false);
    setFixedHeight(14);
}

void PlayerSlider::setPosition(int position) {
    const int clamped = qBound(0, position, maximum_);
    if (clamped == position_) return;
    position_ = clamped;
    update();
}

QRect PlayerSlider::thumbRect() const {
    // The thumb's left edge runs from 0 to the width minus ThumbWidth: width 149, maximum 1000 and
    // position 500 give travel 142 and left 71.
    const int travel = qMax(width() - ThumbWidth, 0);
    const int left = maximum_ > 0 ? position_ * travel / maximum_ : 0;
    return QRect(left, 1, ThumbWidth, height() - 2);
}

// The pointer's share of the whole width, as the press handlers reckon it.
int PlayerSlider::positionAt(int x) const {
    // Maps across the full width and clamps: x 74 on width 148 with maximum 100 gives 50, and a
    // negative x gives 0.
    return width() > 0 ? qBound(0, x * maximum_ / width(), maximum_) : 0;
}

void PlayerSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    const QRect thumb = thumbRect();
    const QRectF groove(0.5, height() / 2.0 - 1.5, width() - 1.0, 3.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(enabled ? grooveColour : disabledColour);
    painter.drawRoundedRect(groove, 1.5, 1.5);
    if (enabled) {
        painter.setBrush(filledColour);
        // The filled part runs from the groove's left end to the thumb's centre.
        painter.drawRoundedRect(QRectF(groove.left(), groove.top(), thumb.center().x(), 3.0), 1.5,
                                1.5);
    }
    painter.setPen(enabled ? outlineColour : disabledColour);
    painter.setBrush(enabled && (hovered_ || dragging_) ? thumbHighlightColour : thumbColour);
    painter.drawRoundedRect(QRectF(thumb).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

void PlayerSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    emit mouseDown(point.x());
    // The hit test widens the thumb by a pixel on each side. It reads thumbRect after mouseDown,
    // so a handler that moved the thumb under the pointer lets the drag start.
    if (thumbRect().adjusted(-1, 0, 1, 0).contains(point)) {
        dragging_ = true;
        dragMoved_ = false;
        update();
    }
}

void PlayerSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const int position = positionAt(event->position().toPoint().x());
    if (position == position_) return;
    position_ = position;
    dragMoved_ = true;
    update();
}

void PlayerSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A press without a move, or one outside the thumb, gives only mouseUp.
    const bool moved = dragging_ && dragMoved_;
    dragging_ = false;
    update();
    emit mouseUp();
    if (moved) emit changed(position_);
}

void PlayerSlider::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void PlayerSlider::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

}  // namespace tlapp

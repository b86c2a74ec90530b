#pragma once
#include <QWidget>

namespace tlapp {

// The horizontal slider of the player row, drawn as a groove and a thumb.
// What the preview player relies on:
// - setPosition clamps to 0..maximum and raises no event;
// - a press raises mouseDown with the pointer's X first; if the press is then
//   on the thumb (the handler may have moved it there), it starts a drag that
//   moves the thumb with the pointer;
// - a release raises mouseUp and then, if a drag moved the thumb, changed.
class PlayerSlider final : public QWidget {
    Q_OBJECT
public:
    static constexpr int ThumbWidth = 7;

    PlayerSlider(int maximum, QWidget* parent = nullptr);

    int maximum() const { return maximum_; }
    int position() const { return position_; }
    void setPosition(int position);
    bool isDragging() const { return dragging_; }

signals:
    void mouseDown(int x);
    void mouseUp();
    void changed(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRect thumbRect() const;
    int positionAt(int x) const;

    int maximum_;
    int position_ = 0;
    bool dragging_ = false;
    bool dragMoved_ = false;
    bool hovered_ = false;
};

}  // namespace tlapp

#pragma once
// The song information dialog's rating control: five stars side by side,
// 20 rating points each. A click sets the rating (a right click clears it),
// moving over a star previews the stars up to it, and moving over the
// dialog's background shows the rating again.
#include <QList>
#include <QWidget>

#include <array>

class QLabel;

namespace tltools {

class RatingStars final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStarCount = 5;
    static constexpr int kPointsPerStar = 20;
    // Set: "★" red. Unset: "☆" black. Preview: "☆" fuchsia.
    enum class Look { Set, Unset, Preview };

    explicit RatingStars(QWidget* parent = nullptr);

    // SongRating, 0 to 100; shown at once. A value that is no whole number
    // of stars shows five unset stars, and the preview and restore do
    // nothing until a star is clicked.
    void setRating(int rating);
    int rating() const { return rating_; }

    // Stars are numbered 1 to 5 (Rating1 .. Rating5).
    QLabel* star(int number) const { return stars_.at(number - 1); }
    Look look(int number) const { return looks_.at(std::size_t(number - 1)); }

    void RatingMouseDown(int number, Qt::MouseButton button);
    void RatingMouseMove(int number);
    // The mouse moved over the dialog's background panel.
    void Panel1MouseMove();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool wholeStars() const;
    void showRating();
    void setLook(int number, Look look);

    int rating_ = 0;
    QList<QLabel*> stars_;
    std::array<Look, kStarCount> looks_{};
};

}  // namespace tltools

/*
 * Draws five star labels in a row and keeps a rating in points, 20 per star. An event filter on
 * each star turns presses into a new rating and mouse moves into a preview. showRating redraws the
 * stars from the rating, and setLook records each star's look alongside its glyph and colour.
 */
#include "tools/RatingStars.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace tltools {
namespace {

constexpr int kStarWidth = 16;

}  // namespace

RatingStars::RatingStars(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SRating"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Mouse tracking on each label sends moves to the filter even when no button is held.
    for (int number = 1; number <= kStarCount; ++number) {
        auto* star = new QLabel(this);
        star->setObjectName(QStringLiteral("Rating%1").arg(number));
        star->setFixedWidth(kStarWidth);
        star->setAlignment(Qt::AlignCenter);
        star->setMouseTracking(true);
        star->installEventFilter(this);
        row->addWidget(star);
        stars_.append(star);
    }
    row->addStretch();
    showRating();
}

void RatingStars::setRating(int rating) {
    rating_ = rating;
    showRating();
}

bool RatingStars::wholeStars() const {
    // True only for 0, 20, 40, 60, 80 or 100; a rating of 50, for example, shows no star set.
    return rating_ >= 0 && rating_ <= kStarCount * kPointsPerStar && rating_ % kPointsPerStar == 0;
}

void RatingStars::showRating() {
    const int set = wholeStars() ? rating_ / kPointsPerStar : 0;
    for (int number = 1; number <= kStarCount; ++number)
        setLook(number, number <= set ? Look::Set : Look::Unset);
}

void RatingStars::setLook(int number, Look look) {
    looks_[std::size_t(number - 1)] = look;
    QLabel* label = star(number);
    label->setText(look == Look::Set ? QStringLiteral("\u2605") : QStringLiteral("\u2606"));
    const QColor colour = look == Look::Set       ? QColor(Qt::red)
                          : look == Look::Preview ? QColor(0xFF, 0x00, 0xFF)
                                                  : QColor(Qt::black);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void RatingStars::RatingMouseDown(int number, Qt::MouseButton button) {
    setRating(button == Qt::RightButton ? 0 : number * kPointsPerStar);
}

void RatingStars::RatingMouseMove(int number) {
    if (!wholeStars()) return;
    const int set = rating_ / kPointsPerStar;
    // Hovering below the set stars (star 1 with 40 points) changes nothing. Over star 4 with 40
    // points, stars 3 and 4 show the preview and star 5 stays unset.
    if (set > number) return;
    for (int other = set + 1; other <= kStarCount; ++other)
        setLook(other, other <= number ? Look::Preview : Look::Unset);
}

void RatingStars::Panel1MouseMove() {
    if (wholeStars()) showRating();
}

bool RatingStars::eventFilter(QObject* watched, QEvent* event) {
    // A watched object that is not a star gives index -1, so number becomes 0 and the event is not
    // handled here.
    const int number = int(stars_.indexOf(qobject_cast<QLabel*>(watched))) + 1;
    if (number >= 1) {
        if (event->type() == QEvent::MouseButtonPress) {
            RatingMouseDown(number, static_cast<QMouseEvent*>(event)->button());
            // Presses are consumed here, while moves still go on to the base filter.
            return true;
        }
        if (event->type() == QEvent::MouseMove) RatingMouseMove(number);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tltools

/*
 * Builds the donation dialog and switches it between the China variant and the other-countries
 * variant. ShowVariant is the one place that changes the shown variant: it records the variant,
 * checks the matching radio button, refills both memos from DonationTextsFor and shows only that
 * variant's picture. The radio buttons reach it through clicked. The labels and pictures reach
 * their handlers through eventFilter, which makes a left-button release on them act like a click.
 */
#include "tools/TDonateWin.h"

#include "language/Multilanguage.h"
#include "platform/UrlOpener.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tltools {
namespace {

// The size is fixed, and with no margins or spacing the group box gets the height the memos leave:
// 198 - 57 - 102 = 39 pixels.
constexpr int kWidth = 380;
constexpr int kHeight = 198;
constexpr int kAppealHeight = 57;
constexpr int kDetailsHeight = 102;

// A read-only memo without a frame, as the window's two text panels.
QPlainTextEdit* MakeMemo(QWidget* parent, int height) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setFixedHeight(height);
    return memo;
}

// The picture that leads to the donation page: drawn here, so the window
// needs no image file.
QPixmap DonationPicture() {
    // The rounded rectangle starts at 0.5 and is 95 by 21, so the one-pixel outline falls on pixel
    // centres and stays inside the 96 by 22 pixmap.
    QPixmap picture(96, 22);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xF2, 0xB1, 0x2E));
    painter.setPen(QColor(0xB5, 0x7F, 0x12));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 95, 21), 6, 6);
    painter.setPen(Qt::black);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Donate \u2665"));
    return picture;
}

QLabel* MakePictureLink(QWidget* parent, const QString& name) {
    auto* image = new QLabel(parent);
    image->setObjectName(name);
    image->setPixmap(DonationPicture());
    image->setCursor(Qt::PointingHandCursor);
    // The picture stays hidden until ShowVariant shows the one for the chosen variant.
    image->hide();
    return image;
}

}  // namespace

TDonateWin::TDonateWin(QWidget* owner) : QDialog(owner) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowModality(Qt::ApplicationModal);  // the other windows wait while it is open
    setFixedSize(kWidth, kHeight);
    FormCreate();
}

void TDonateWin::FormCreate() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Memo1 = MakeMemo(this, kAppealHeight);
    layout->addWidget(Memo1);
    layout->addWidget(buildChoice(), 1);
    Memo2 = MakeMemo(this, kDetailsHeight);
    layout->addWidget(Memo2);
    // The filter is installed only on these four widgets, so eventFilter sees only events meant
    // for them.
    for (QObject* clickable :
         {static_cast<QObject*>(StaticText1), static_cast<QObject*>(StaticText2),
          static_cast<QObject*>(Image1), static_cast<QObject*>(Image2)})
        clickable->installEventFilter(this);
    // Only clicked is connected, which Qt emits for user action and not for setChecked, so
    // ShowVariant checking a button does not call back into itself.
    connect(RadioButton1, &QRadioButton::clicked, this, &TDonateWin::StaticText1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TDonateWin::StaticText2Click);
}

QWidget* TDonateWin::buildChoice() {
    GroupBox1 = new QGroupBox(tllang::Translate(QStringLiteral("Select Country")), this);
    auto* row = new QHBoxLayout(GroupBox1);
    row->setContentsMargins(8, 0, 8, 0);
    RadioButton1 = new QRadioButton(GroupBox1);
    StaticText1 = new QLabel(tllang::Translate(QStringLiteral("China")), GroupBox1);
    RadioButton2 = new QRadioButton(GroupBox1);
    StaticText2 = new QLabel(tllang::Translate(QStringLiteral("Other Country")), GroupBox1);
    Image1 = MakePictureLink(GroupBox1, QStringLiteral("Image1"));
    Image2 = MakePictureLink(GroupBox1, QStringLiteral("Image2"));
    row->addWidget(RadioButton1);
    row->addWidget(StaticText1);
    row->addSpacing(16);
    row->addWidget(RadioButton2);
    row->addWidget(StaticText2);
    row->addStretch(1);
    row->addWidget(Image1);
    row->addWidget(Image2);
    return GroupBox1;
}

void TDonateWin::ShowVariantForSystemLanguage() {
    ShowVariant(
        DonationVariantForLanguage(tllang::SystemPrimaryLanguage(), tllang::SystemSubLanguage()));
}

void TDonateWin::ShowVariant(DonationVariant variant) {
    variant_ = variant;
    const bool china = variant == DonationVariant::China;
    (china ? RadioButton1 : RadioButton2)->setChecked(true);
    const DonationTexts texts = DonationTextsFor(variant);
    Memo1->clear();
    Memo1->setPlainText(texts.appeal);
    Memo2->clear();
    // Each line of the details becomes its own paragraph of Memo2.
    for (const QString& line : texts.details)
        Memo2->appendPlainText(line);
    Image1->setVisible(china);
    Image2->setVisible(!china);
}

void TDonateWin::Image1Click() {
    // Always opens the China page; only Image1 is visible while that variant is shown, so a click
    // reaches this only then.
    platform::urlOpener().openUrl(DonationTextsFor(DonationVariant::China).page);
}

void TDonateWin::Image2Click() {
    platform::urlOpener().openUrl(DonationTextsFor(DonationVariant::OtherCountries).page);
}

// The labels and pictures answer a click like buttons.
bool TDonateWin::eventFilter(QObject* watched, QEvent* event) {
    // Anything but a left-button release goes on to the normal handling, so presses, moves and
    // keys still work.
    if (event->type() != QEvent::MouseButtonRelease ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QDialog::eventFilter(watched, event);
    if (watched == StaticText1) StaticText1Click();
    if (watched == StaticText2) StaticText2Click();
    if (watched == Image1) Image1Click();
    if (watched == Image2) Image2Click();
    // The release is consumed here, so the label does nothing more with it.
    return true;
}

}  // namespace tltools

/*
 * Builds the player row's widgets and layout, and ties them to a tlcore::PreviewPlayer in both
 * directions. connectTo forwards button clicks and slider events to the player, adding the slider
 * width it needs to turn pixels into values. attach also redraws the row from preview->view() at
 * once and after every viewChanged. showView is cheap to call often: it changes an icon, a text or
 * a pixmap only when the new value differs, and dynamic properties on the widgets remember what
 * was last set.
 */
#include "app/window/PlayerRow.h"

#include "app/window/PlayerSlider.h"
#include "core/preview/PreviewPlayer.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

namespace tlapp {

namespace {

// Flat button without focus, sized as the icon plus two pixels on each side: size 14 gives an 18
// by 18 button.
QToolButton* FlatButton(QWidget* parent, const char* name, const QString& icon, int size) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(size, size));
    button->setFixedSize(size + 4, size + 4);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLabel* Text(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// The pictures of the row (Qt resources of this folder).
const QString beep1 = QStringLiteral(":/player/pause.png");  // shown while playing
const QString beep2 = QStringLiteral(":/player/play.png");   // shown while paused or stopped
// Indexed by PlayerRowView::stateImage; showView shows no picture for a negative value.
const QString stateImages[] = {QStringLiteral(":/player/state-playing.png"),
                               QStringLiteral(":/player/state-paused.png")};

}  // namespace

PlayerRow::PlayerRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PlayerRow"));
    // Starts with the play picture and no "glyph" property, so the first showView always sets the
    // icon and the property.
    PlaySong = FlatButton(this, "PlaySong", beep2, 14);
    stopPlay = FlatButton(this, "stopPlay", QStringLiteral(":/player/stop.png"), 14);
    PlayerState = new QLabel(this);
    PlayerState->setObjectName(QStringLiteral("PlayerState"));
    PlayerState->setFixedSize(9, 9);
    // Shows the elapsed text for 0 until the first view arrives.
    StaticText1 = Text(this, "StaticText1", tlcore::PreviewPlayer::ElapsedText(0));
    // Both sliders take their range from PreviewPlayer's constants, so their positions are in the
    // player's units.
    PositionSlider = new PlayerSlider(tlcore::PreviewPlayer::PositionRange, this);
    PositionSlider->setObjectName(QStringLiteral("PositionSlider"));
    PositionSlider->setFixedWidth(PositionSliderWidth);
    // Stays disabled until a view sets positionEnabled.
    PositionSlider->setEnabled(false);
    Image1 = FlatButton(this, "Image1", QStringLiteral(":/player/volume-min.png"), 12);
    VolumeSlider = new PlayerSlider(tlcore::PreviewPlayer::VolumeRange, this);
    VolumeSlider->setObjectName(QStringLiteral("VolumeSlider"));
    VolumeSlider->setFixedWidth(VolumeSliderWidth);
    Image2 = FlatButton(this, "Image2", QStringLiteral(":/player/volume-max.png"), 12);
    // The title starts empty and hidden; showView decides its text and visibility.
    SongTitle = Text(this, "SongTitle", QString());
    SongTitle->hide();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(3);
    // The casts give the braced list one element type, which it needs to form an initializer_list.
    for (QWidget* control : {static_cast<QWidget*>(PlaySong), static_cast<QWidget*>(stopPlay)})
        row->addWidget(control);
    row->addSpacing(3);
    row->addWidget(PlayerState);
    row->addWidget(StaticText1);
    row->addSpacing(4);
    row->addWidget(PositionSlider);
    row->addSpacing(8);
    row->addWidget(Image1);
    row->addWidget(VolumeSlider);
    row->addWidget(Image2);
    row->addSpacing(8);
    // Only the title has a stretch factor, so it takes the spare width. While it is hidden, the
    // trailing stretch takes that width instead and keeps the controls packed to the left.
    row->addWidget(SongTitle, 1);
    row->addStretch(0);
}

void PlayerRow::attach(tlcore::PreviewPlayer* preview) {
    // The connections come before the first showView, so the row matches the player at once
    // instead of waiting for the next viewChanged.
    connectTo(preview);
    connect(preview, &tlcore::PreviewPlayer::viewChanged, this,
            [this, preview] { showView(preview->view()); });
    showView(preview->view());
}

void PlayerRow::connectTo(tlcore::PreviewPlayer* preview) {
    using tlcore::PreviewPlayer;
    connect(PlaySong, &QToolButton::clicked, preview, &PreviewPlayer::PlaySongClick);
    connect(stopPlay, &QToolButton::clicked, preview, &PreviewPlayer::stopPlayClick);
    // The press passes the pointer's X with the slider's width so the player can map the click to
    // a position. The slider itself starts a drag only when the press is on the thumb.
    connect(PositionSlider, &PlayerSlider::mouseDown, preview,
            [this, preview](int x) { preview->SliderMouseDown(x, PositionSlider->width()); });
    // On release the player gets the position the drag left the thumb at.
    connect(PositionSlider, &PlayerSlider::mouseUp, preview,
            [this, preview] { preview->SliderMouseUp(PositionSlider->position()); });
    connect(PositionSlider, &PlayerSlider::changed, preview, &PreviewPlayer::SliderChange);
    connect(VolumeSlider, &PlayerSlider::mouseDown, preview, &PreviewPlayer::SoundSliderMouseDown);
    // A volume release and a finished volume drag both make the same call, with the slider's
    // position and width.
    const auto volumeChange = [this, preview] {
        preview->SoundSliderChange(VolumeSlider->position(), VolumeSlider->width());
    };
    connect(VolumeSlider, &PlayerSlider::mouseUp, preview, volumeChange);
    connect(VolumeSlider, &PlayerSlider::changed, preview, volumeChange);
    // The volume images pass only the slider width; what value they set is left to the player.
    connect(Image1, &QToolButton::clicked, preview,
            [this, preview] { preview->Image1Click(VolumeSlider->width()); });
    connect(Image2, &QToolButton::clicked, preview,
            [this, preview] { preview->Image2Click(VolumeSlider->width()); });
}

void PlayerRow::showView(const tlcore::PlayerRowView& view) {
    // Every control but the position slider follows view.present; the position slider has its own
    // flag below.
    for (QWidget* control : {static_cast<QWidget*>(PlaySong), static_cast<QWidget*>(stopPlay),
                             static_cast<QWidget*>(Image1), static_cast<QWidget*>(Image2),
                             static_cast<QWidget*>(VolumeSlider)})
        control->setEnabled(view.present);
    const QString glyph = view.pauseGlyph ? beep1 : beep2;
    // The "glyph" property holds the last icon path, so the icon is rebuilt only when the path
    // changes.
    if (PlaySong->property("glyph").toString() != glyph) {
        PlaySong->setIcon(QIcon(glyph));
        PlaySong->setProperty("glyph", glyph);
    }
    if (StaticText1->text() != view.elapsed) StaticText1->setText(view.elapsed);
    if (SongTitle->text() != view.title) SongTitle->setText(view.title);
    SongTitle->setVisible(view.titleVisible);
    const int image = view.stateImage;
    // The property stores image + 1, so -1 (no picture) maps to 0, which is also what toInt gives
    // for an unset property. A first view with -1 therefore sets nothing and the label stays
    // empty, while 0 or 1 loads its pixmap.
    if (PlayerState->property("image").toInt() != image + 1) {
        PlayerState->setPixmap(image >= 0 ? QPixmap(stateImages[image]) : QPixmap());
        PlayerState->setProperty("image", image + 1);
    }
    PositionSlider->setEnabled(view.positionEnabled);
    // The user's drag owns the thumb until the release.
    if (!PositionSlider->isDragging()) PositionSlider->setPosition(view.position);
    // The volume thumb likewise stays with the user while it is dragged.
    if (!VolumeSlider->isDragging()) VolumeSlider->setPosition(view.volume);
}

}  // namespace tlapp

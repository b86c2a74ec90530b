#pragma once
#include <QWidget>

class QLabel;
class QToolButton;
namespace tlcore {
class PreviewPlayer;
struct PlayerRowView;
}  // namespace tlcore

namespace tlapp {

class PlayerSlider;

// The player row of the device strip: play/pause and stop buttons, the state
// picture, the elapsed time, the position slider, the volume slider between
// its two images, and the song's title. It shows what the preview player
// reports and passes every click and slider event to it.
class PlayerRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int PositionSliderWidth = 149;
    static constexpr int VolumeSliderWidth = 68;

    explicit PlayerRow(QWidget* parent = nullptr);

    // Routes the controls' events to `preview` and shows its state from now on.
    void attach(tlcore::PreviewPlayer* preview);
    void showView(const tlcore::PlayerRowView& view);

    // Controls under their design names.
    QToolButton* PlaySong = nullptr;
    QToolButton* stopPlay = nullptr;
    QLabel* PlayerState = nullptr;
    QLabel* StaticText1 = nullptr;
    PlayerSlider* PositionSlider = nullptr;
    QToolButton* Image1 = nullptr;
    PlayerSlider* VolumeSlider = nullptr;
    QToolButton* Image2 = nullptr;
    QLabel* SongTitle = nullptr;

private:
    void connectTo(tlcore::PreviewPlayer* preview);
};

}  // namespace tlapp

#pragma once
#include <QMainWindow>

// The main window. It holds the tree of playlists and groups, the song list,
// the device strip and the menus; for now it has its designed size and caption.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // The designed client area and the narrowest the whole window may become.
    static constexpr int DesignedClientWidth = 584;
    static constexpr int DesignedClientHeight = 387;
    static constexpr int MinimumWindowWidth = 594;

    explicit TForm1(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyMinimumWidth();
    void centreOnScreen();

    bool shownBefore_ = false;
};

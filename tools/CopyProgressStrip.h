#pragma once
#include <QPointer>
#include <QWidget>

class QProgressBar;
class QPushButton;

namespace tlcore {
class CopySongsJob;
}

namespace tltools {

// The progress of a Copy To in the window's status strip: a bar that fills
// with the bytes copied and names the song being copied ("3 / 12"), and a
// Cancel button that stops the copy. Shown while a job is attached.
class CopyProgressStrip final : public QWidget {
    Q_OBJECT
public:
    explicit CopyProgressStrip(QWidget* parent = nullptr);

    // Follows `job` until it settles, then hides.
    void attach(tlcore::CopySongsJob* job);

    QProgressBar* bar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void onPlanned(int songCount, qint64 totalBytes);
    void onSongStarted(int song);
    void onBytesCopied(qint64 bytesDone);

    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPointer<tlcore::CopySongsJob> job_;
    int songCount_ = 0;
    qint64 totalBytes_ = 0;
};

}  // namespace tltools

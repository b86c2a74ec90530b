#pragma once
#include <QPointer>
#include <QWidget>

#include <functional>

class QProgressBar;
class QPushButton;

namespace tlcore {
class AddSongsJob;
class CopySongsJob;
class Job;
}  // namespace tlcore

namespace tltools {

// The progress of a job that handles files one by one, in the window's status
// strip: a bar that fills as the work goes on and names the file being
// handled ("3 / 12"), and a Cancel button that stops the job. Shown while a
// job is attached: a Copy To (the bar follows the bytes copied) or an Add
// Song(s) (the bar follows the files done).
class CopyProgressStrip final : public QWidget {
    Q_OBJECT
public:
    explicit CopyProgressStrip(QWidget* parent = nullptr);

    // Follows `job` until it settles, then hides.
    void attach(tlcore::CopySongsJob* job);
    void attach(tlcore::AddSongsJob* job);

    QProgressBar* bar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    // Shows the strip for `job` with `itemCount` items; Cancel runs `stop`.
    void follow(tlcore::Job* job, int itemCount, std::function<void()> stop);
    void showItem(int index);
    void showFraction(qint64 done, qint64 total);
    void onPlanned(int songCount, qint64 totalBytes);

    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPointer<tlcore::Job> job_;
    int songCount_ = 0;
    qint64 totalBytes_ = 0;
};

}  // namespace tltools

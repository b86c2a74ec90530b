/*
 * Shows a job's progress as a bar counted in thousandths, a "done / count" text and a Cancel
 * button. Each attach first goes through follow, which drops the previous job's connections,
 * resets the bar and shows the strip. It then hooks the job's own signals: a copy reports its
 * total bytes when planned and then the bytes copied, while an add reports its file count and then
 * the files done.
 */
#include "tools/CopyProgressStrip.h"

#include "core/AddSongsJob.h"
#include "core/CopySongsJob.h"
#include "language/Multilanguage.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

namespace tltools {
namespace {

// The bar counts in thousandths: byte counts do not fit its int range.
constexpr int kBarSteps = 1000;

}  // namespace

CopyProgressStrip::CopyProgressStrip(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, kBarSteps);
    bar_->setTextVisible(true);
    cancel_ = new QPushButton(this);
    row->addWidget(bar_, 1);
    row->addWidget(cancel_);
    hide();
}

void CopyProgressStrip::follow(tlcore::Job* job, int itemCount, std::function<void()> stop) {
    // Only one job is followed at a time: the previous job's signals to this strip and the old
    // Cancel handler are cut before the new ones are made.
    if (job_) disconnect(job_, nullptr, this, nullptr);
    disconnect(cancel_, &QPushButton::clicked, nullptr, nullptr);
    job_ = job;
    songCount_ = itemCount;
    totalBytes_ = 0;
    bar_->setValue(0);
    bar_->setFormat(QStringLiteral("0 / %1").arg(songCount_));
    cancel_->setText(tllang::Translate(QStringLiteral("Cancel")));
    cancel_->setEnabled(true);
    connect(job, &tlcore::Job::settled, this, &QWidget::hide);
    // The handler lives as long as the job. The QPointer check skips stop once the job is gone,
    // and the button is disabled after the first click.
    connect(cancel_, &QPushButton::clicked, job, [this, stop = std::move(stop)] {
        if (job_) stop();
        cancel_->setEnabled(false);
    });
    show();
    raise();
}

void CopyProgressStrip::attach(tlcore::CopySongsJob* job) {
    follow(job, int(job->request().songs.size()), [job] { job->stop(); });
    connect(job, &tlcore::CopySongsJob::planned, this, &CopyProgressStrip::onPlanned);
    connect(job, &tlcore::CopySongsJob::songStarted, this,
            [this](int song, const QString&) { showItem(song); });
    connect(job, &tlcore::CopySongsJob::bytesCopied, this,
            [this](qint64 bytesDone) { showFraction(bytesDone, totalBytes_); });
}

// The count is known once the job has looked into the folders dropped.
void CopyProgressStrip::attach(tlcore::AddSongsJob* job) {
    follow(job, 0, [job] { job->stop(); });
    connect(job, &tlcore::AddSongsJob::planned, this, [this](int fileCount) {
        songCount_ = fileCount;
        showItem(-1);
    });
    connect(job, &tlcore::AddSongsJob::adding, this,
            [this](int index, const QString&) { showItem(index); });
    connect(job, &tlcore::AddSongsJob::filesDone, this,
            [this](int done) { showFraction(done, songCount_); });
}

void CopyProgressStrip::onPlanned(int songCount, qint64 totalBytes) {
    songCount_ = songCount;
    totalBytes_ = totalBytes;
}

void CopyProgressStrip::showItem(int index) {
    bar_->setFormat(QStringLiteral("%1 / %2").arg(index + 1).arg(songCount_));
}

void CopyProgressStrip::showFraction(qint64 done, qint64 total) {
    // With no total yet (a copy before planned arrives), the bar is left alone. For example,
    // 5,000,000 of 20,000,000 bytes gives 250 of 1000, and the value is capped at 1000.
    if (total <= 0) return;
    bar_->setValue(int(qMin<qint64>(kBarSteps, done * kBarSteps / total)));
}

}  // namespace tltools

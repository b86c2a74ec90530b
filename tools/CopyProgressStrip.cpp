#include "tools/CopyProgressStrip.h"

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

void CopyProgressStrip::attach(tlcore::CopySongsJob* job) {
    job_ = job;
    songCount_ = int(job->request().songs.size());
    totalBytes_ = 0;
    bar_->setValue(0);
    bar_->setFormat(QStringLiteral("0 / %1").arg(songCount_));
    cancel_->setText(tllang::Translate(QStringLiteral("Cancel")));
    cancel_->setEnabled(true);
    connect(job, &tlcore::CopySongsJob::planned, this, &CopyProgressStrip::onPlanned);
    connect(job, &tlcore::CopySongsJob::songStarted, this,
            [this](int song, const QString&) { onSongStarted(song); });
    connect(job, &tlcore::CopySongsJob::bytesCopied, this, &CopyProgressStrip::onBytesCopied);
    connect(job, &tlcore::Job::settled, this, &QWidget::hide);
    connect(cancel_, &QPushButton::clicked, job, [this] {
        if (job_) job_->stop();
        cancel_->setEnabled(false);
    });
    show();
    raise();
}

void CopyProgressStrip::onPlanned(int songCount, qint64 totalBytes) {
    songCount_ = songCount;
    totalBytes_ = totalBytes;
}

void CopyProgressStrip::onSongStarted(int song) {
    bar_->setFormat(QStringLiteral("%1 / %2").arg(song + 1).arg(songCount_));
}

void CopyProgressStrip::onBytesCopied(qint64 bytesDone) {
    if (totalBytes_ <= 0) return;
    bar_->setValue(int(qMin<qint64>(kBarSteps, bytesDone * kBarSteps / totalBytes_)));
}

}  // namespace tltools

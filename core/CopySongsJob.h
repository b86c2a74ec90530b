#pragma once
#include "core/Job.h"
#include "edit/ExportSongs.h"

#include <atomic>

namespace tlcore {

// Copy To, started through LibrarySession::Start: the songs selected when
// the copy started are copied from the device into a folder
// (tledit::ExportSongs), one after the other, off the GUI thread. It reports
// each song as it starts and the bytes copied (at most every few tens of
// milliseconds), and ends with `finished` and the counts, also when the user
// stopped it: the song being copied then leaves nothing behind, the finished
// copies stay. A cancel of the job itself (the device removed) stops it the
// same way but reports nothing more.
class CopySongsJob final : public Job {
    Q_OBJECT
public:
    explicit CopySongsJob(tledit::ExportRequest request, QObject* parent = nullptr);

    // The user's Cancel. Any thread.
    void stop() { stop_.store(true); }

    const tledit::ExportRequest& request() const { return request_; }
    // Copies out of the device: allowed on a device the writers refuse.
    bool changesLibrary() const override { return false; }
    // The counts and first failures; complete once `finished` is emitted.
    const tledit::ExportSummary& summary() const { return summary_; }

signals:
    // Before the first copy: the songs and the bytes of their files.
    void planned(int songCount, qint64 totalBytes);
    // Song `song` (0-based, in request order) is copied now under `fileName`.
    void songStarted(int song, const QString& fileName);
    void bytesCopied(qint64 bytesDone);

protected:
    void run(JobControl& control) override;

private:
    const tledit::ExportRequest request_;
    std::atomic<bool> stop_{false};
    tledit::ExportSummary summary_;
};

}  // namespace tlcore

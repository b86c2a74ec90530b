#pragma once
// Work that may never return, run where it can be abandoned: a child process
// (a copy of this one) that is killed when it overruns its time. Some readers
// of foreign files (MediaInfo on a damaged MPEG-4 file) can neither be told to
// stop nor be given a time limit; a thread that runs away cannot be killed,
// a process can. A crash in the work ends only the child.
#include <QByteArray>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace platform {

// A child process that answers requests with `handler`, one at a time. It is
// made at the first request and serves every later one, so a batch of files
// pays for one copy of this process, not one per file; when a request runs
// past its limit or the child crashes, the child is killed and the next
// request gets a fresh one. The child shares nothing with the caller but the
// copy of memory it starts with: `handler` must not rely on other threads
// (only the thread that asked exists in the child), nor change files the
// caller still needs, nor ask a BoundedWorker itself. The child also ends
// when the thread that made it ends.
class BoundedWorker {
public:
    using Handler = std::function<QByteArray(const QByteArray& request)>;
    explicit BoundedWorker(Handler handler);
    ~BoundedWorker();
    BoundedWorker(const BoundedWorker&) = delete;
    BoundedWorker& operator=(const BoundedWorker&) = delete;

    // The handler's answer to `request`, or nothing when it took longer than
    // `limit`, crashed, or no child could be made.
    std::optional<QByteArray> Ask(const QByteArray& request, std::chrono::milliseconds limit);

private:
    bool StartChild();
    void StopChild();
    bool ChildAlive();

    Handler handler_;
    std::mutex asking_;
    pid_t child_ = -1;
    int socket_ = -1;  // our end of the pair; the child reads requests from its end
};

}  // namespace platform

#pragma once
// Work that may never return, run where it can be abandoned: a child process
// (a copy of this one) that is killed when it overruns its time. Some readers
// of foreign files (MediaInfo on a damaged MPEG-4 file) can neither be told to
// stop nor be given a time limit; a thread that runs away cannot be killed,
// a process can. A crash in the work ends only the child.
#include <QByteArray>

#include <chrono>
#include <functional>
#include <optional>

namespace platform {

// Runs `work` in a child process and returns the bytes it produced, or nothing
// when it ran longer than `limit` (it is killed then), crashed, or could not be
// started. The child shares nothing with the caller but the copy of memory it
// starts with: `work` must not rely on other threads (only the calling thread
// exists in the child), nor change files the caller still needs, nor call this
// function itself. Calls are
// serialised, so that no other thread of this process is inside one of them
// when the next child is made.
std::optional<QByteArray> RunInBoundedChild(const std::function<QByteArray()>& work,
                                            std::chrono::milliseconds limit);

}  // namespace platform

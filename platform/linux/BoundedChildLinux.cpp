#include "platform/BoundedChild.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

bool WriteAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

// The child: the signals that stop the program stop it too (the parent may
// have handlers that only set a flag), it dies with the thread that made it,
// and it sends its bytes after their 8-byte length. The length, not the end of
// the pipe, says the answer is complete: another child made meanwhile may hold
// a copy of the pipe's writing end.
[[noreturn]] void RunChild(int out, const std::function<QByteArray()>& work) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        ::signal(signal, SIG_DFL);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const QByteArray answer = work();
    const qint64 size = answer.size();
    const bool sent = WriteAll(out, reinterpret_cast<const char*>(&size), sizeof size) &&
                      WriteAll(out, answer.constData(), size);
    ::_exit(sent ? 0 : 1);  // no exit handlers, no flushing of the parent's buffers
}

// Reads until `wanted` bytes arrived, the pipe ended, or the deadline passed.
bool ReadUntil(int in, QByteArray& into, qint64 wanted, Clock::time_point deadline) {
    char chunk[65536];
    while (into.size() < wanted) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{in, POLLIN, 0};
        const int polled = ::poll(&ready, 1, int(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return false;
        const ssize_t got =
            ::read(in, chunk, size_t(std::min<qint64>(sizeof chunk, wanted - into.size())));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into.append(chunk, got);
    }
    return true;
}

std::optional<QByteArray> ReadAnswer(int in, Clock::time_point deadline) {
    QByteArray length;
    if (!ReadUntil(in, length, sizeof(qint64), deadline)) return std::nullopt;
    qint64 size = 0;
    std::memcpy(&size, length.constData(), sizeof size);
    if (size < 0) return std::nullopt;
    QByteArray answer;
    if (!ReadUntil(in, answer, size, deadline)) return std::nullopt;
    return answer;
}

bool ExitedCleanly(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::mutex& ChildMaking() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

std::optional<QByteArray> RunInBoundedChild(const std::function<QByteArray()>& work,
                                            std::chrono::milliseconds limit) {
    const std::lock_guard<std::mutex> serial(ChildMaking());
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
    const Clock::time_point deadline = Clock::now() + limit;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        RunChild(pipeEnds[1], work);
    }
    ::close(pipeEnds[1]);
    if (child < 0) {
        ::close(pipeEnds[0]);
        return std::nullopt;
    }
    std::optional<QByteArray> answer = ReadAnswer(pipeEnds[0], deadline);
    ::close(pipeEnds[0]);
    if (!answer) ::kill(child, SIGKILL);
    if (!ExitedCleanly(child)) return std::nullopt;
    return answer;
}

}  // namespace platform

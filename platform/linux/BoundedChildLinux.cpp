#include "platform/BoundedChild.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// MSG_NOSIGNAL: a child that died must not take the caller with it by SIGPIPE.
bool SendAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data += sent;
        size -= sent;
    }
    return true;
}

bool SendMessage(int fd, const QByteArray& message) {
    const qint64 size = message.size();
    return SendAll(fd, reinterpret_cast<const char*>(&size), sizeof size) &&
           SendAll(fd, message.constData(), size);
}

// Reads until `wanted` bytes arrived, the other end closed, or the deadline
// passed (no deadline: waits as long as it takes).
bool ReadUntil(int in, QByteArray& into, qint64 wanted, std::optional<Clock::time_point> deadline) {
    char chunk[65536];
    while (into.size() < wanted) {
        int waitMs = -1;
        if (deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
            if (left.count() <= 0) return false;
            waitMs = int(left.count());
        }
        pollfd ready{in, POLLIN, 0};
        const int polled = ::poll(&ready, 1, waitMs);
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

// A message is its 8-byte length, then its bytes.
std::optional<QByteArray> ReadMessage(int in, std::optional<Clock::time_point> deadline) {
    QByteArray length;
    if (!ReadUntil(in, length, sizeof(qint64), deadline)) return std::nullopt;
    qint64 size = 0;
    std::memcpy(&size, length.constData(), sizeof size);
    if (size < 0) return std::nullopt;
    QByteArray message;
    if (!ReadUntil(in, message, size, deadline)) return std::nullopt;
    return message;
}

// The child keeps no descriptor of the parent's but its standard streams and
// its end of the pair: a copy of a locked file's descriptor would keep the
// device's writer lock held after the parent let it go.
void CloseInheritedDescriptors(int kept) {
    ::close_range(3, unsigned(kept) - 1, 0);
    ::close_range(unsigned(kept) + 1, ~0u, 0);
}

// The child: the signals that stop the program stop it too (the parent may
// have handlers that only set a flag), it dies with the thread that made it,
// and it answers requests until its end of the pair closes.
[[noreturn]] void ServeRequests(int fd, const BoundedWorker::Handler& handler, pid_t parent) {
    CloseInheritedDescriptors(fd);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        ::signal(signal, SIG_DFL);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(0);  // the maker was gone before the line above
    while (const std::optional<QByteArray> request = ReadMessage(fd, std::nullopt)) {
        if (!SendMessage(fd, handler(*request))) break;
    }
    ::_exit(0);  // no exit handlers, no flushing of the parent's buffers
}

// Children are made one at a time across the process, so that no other
// thread is inside the making of one when the next is copied.
std::mutex& ChildMaking() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

BoundedWorker::BoundedWorker(Handler handler) : handler_(std::move(handler)) {}

BoundedWorker::~BoundedWorker() {
    const std::lock_guard<std::mutex> asking(asking_);
    StopChild();
}

bool BoundedWorker::StartChild() {
    const std::lock_guard<std::mutex> making(ChildMaking());
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pair[0]);
        ServeRequests(pair[1], handler_, parent);
    }
    ::close(pair[1]);
    if (child < 0) {
        ::close(pair[0]);
        return false;
    }
    child_ = child;
    socket_ = pair[0];
    return true;
}

void BoundedWorker::StopChild() {
    if (child_ < 0) return;
    ::kill(child_, SIGKILL);
    ::close(socket_);
    while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
    socket_ = -1;
}

// A child may end between requests (its maker thread ended); it is reaped
// and replaced instead of being blamed for the next request.
bool BoundedWorker::ChildAlive() {
    if (child_ < 0) return false;
    if (::waitpid(child_, nullptr, WNOHANG) == 0) return true;
    ::close(socket_);
    child_ = -1;
    socket_ = -1;
    return false;
}

std::optional<QByteArray> BoundedWorker::Ask(const QByteArray& request,
                                             std::chrono::milliseconds limit) {
    const std::lock_guard<std::mutex> asking(asking_);
    const Clock::time_point deadline = Clock::now() + limit;
    if (!ChildAlive() && !StartChild()) return std::nullopt;
    std::optional<QByteArray> answer;
    if (SendMessage(socket_, request)) answer = ReadMessage(socket_, deadline);
    if (!answer) StopChild();
    return answer;
}

}  // namespace platform

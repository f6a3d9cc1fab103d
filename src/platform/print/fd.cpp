#include "platform/print/fd.h"

#include <cerrno>
#include <algorithm>
#include <csignal>
#include <ctime>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace platform::print {

namespace {

// Blocks SIGPIPE on this thread while alive and swallows one raised meanwhile;
// write(2) then reports EPIPE instead.
class SigPipeBlock {
public:
    SigPipeBlock() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~SigPipeBlock() {
        if (!alreadyPending_) {
            const timespec none{};
            sigtimedwait(&pipe_, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigPipeBlock(const SigPipeBlock&) = delete;
    SigPipeBlock& operator=(const SigPipeBlock&) = delete;

private:
    sigset_t pipe_{};
    sigset_t previous_{};
    bool alreadyPending_ = false;
};

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Each stall waits at most stallLimit; with totalLimit the whole write also ends by then,
// so a peer taking a byte now and then cannot hold it for ever.
bool writeEverything(int fd, const QByteArray& data, std::optional<milliseconds> stallLimit,
                     std::optional<milliseconds> totalLimit = std::nullopt) {
    const SigPipeBlock noSigPipe;
    const auto deadline = Clock::now() + totalLimit.value_or(milliseconds::zero());
    const char* next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (!stallLimit || (errno != EAGAIN && errno != EWOULDBLOCK))
                return false;
            milliseconds wait = *stallLimit;
            if (totalLimit)
                wait = std::min(wait, std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
            if (wait.count() > 0 && pollFor(fd, POLLOUT, wait) > 0)
                continue;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

UniqueFd::~UniqueFd() { close(); }

bool UniqueFd::close() {
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || ::close(fd) == 0;
}

bool writeAll(int fd, const QByteArray& data) { return writeEverything(fd, data, std::nullopt); }

bool writeAll(int fd, const QByteArray& data, milliseconds stallLimit) { return writeEverything(fd, data, stallLimit); }

bool writeAllWithin(int fd, const QByteArray& data, milliseconds limit) {
    return writeEverything(fd, data, limit, limit);
}

int pollFor(int fd, short events, milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    pollfd entry{fd, events, 0};
    int ready;
    do {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        ready = ::poll(&entry, 1, static_cast<int>(std::max<milliseconds::rep>(left.count(), 0)));
    } while (ready < 0 && errno == EINTR);
    return ready;
}

ssize_t readSome(int fd, char* buffer, size_t size) {
    ssize_t got;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

int lastSystemError() { return errno != 0 ? errno : EIO; }

}  // namespace platform::print

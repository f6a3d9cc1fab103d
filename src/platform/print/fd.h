#pragma once

#include <QByteArray>
#include <chrono>
#include <sys/types.h>
#include <utility>

namespace platform::print {

// Owns a file descriptor and closes it on destruction.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now; false when the system reports that closing failed.
    bool close();

private:
    int fd_ = -1;
};

// Writes every byte, resuming after interruptions and partial writes. A reader that has
// gone away is a failure, never a SIGPIPE that would end the host process.
bool writeAll(int fd, const QByteArray& data);
// The same on a non-blocking descriptor: each stall (no byte taken) lasts at most
// stallLimit, after which the write fails.
bool writeAll(int fd, const QByteArray& data, std::chrono::milliseconds stallLimit);
// The same, but the whole write must end within `limit`: a peer that takes a few bytes now
// and then fails it as surely as one that takes none.
bool writeAllWithin(int fd, const QByteArray& data, std::chrono::milliseconds limit);

// poll(2) on one descriptor for at most `limit`, resumed after interruptions: > 0 when
// ready, 0 on time-out, < 0 on failure.
int pollFor(int fd, short events, std::chrono::milliseconds limit);

// read(2) resumed after interruptions.
ssize_t readSome(int fd, char* buffer, size_t size);

// errno of the failure just seen, never 0.
int lastSystemError();

}  // namespace platform::print

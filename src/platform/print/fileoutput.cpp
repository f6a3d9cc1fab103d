#include "platform/print/fileoutput.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform::print {

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr milliseconds kOpenRetryPause{50};

// Refusals of a device that may take data a moment later: a FIFO without a reader yet,
// a device busy with another job.
bool worthRetrying(int error) { return error == ENXIO || error == EAGAIN || error == EBUSY || error == EINTR; }

}  // namespace

FileOutput::FileOutput(QString path, Kind kind, milliseconds timeLimit)
    : path_(std::move(path)), kind_(kind), timeLimit_(timeLimit) {}

bool FileOutput::open() {
    const int flags =
        O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | (kind_ == Kind::File ? O_CREAT : 0);
    const QByteArray path = QFile::encodeName(path_);
    const auto deadline = Clock::now() + timeLimit_;
    int fd;
    while ((fd = ::open(path.constData(), flags, 0666)) < 0 && worthRetrying(errno)) {
        if (errno == EINTR)
            continue;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(kOpenRetryPause, deadline - Clock::now()));
    }
    fd_ = UniqueFd(fd);
    return fd_.valid();
}

bool FileOutput::write(const QByteArray& data) {
    if (!fd_.valid())
        return false;
    if (writeAll(fd_.get(), data, timeLimit_))
        return true;
    // What a terminal still holds would make closing wait for it to drain; the label
    // has failed anyway.
    if (::isatty(fd_.get()) == 1)
        ::tcflush(fd_.get(), TCOFLUSH);
    return false;
}

bool FileOutput::close() { return fd_.close(); }

}  // namespace platform::print

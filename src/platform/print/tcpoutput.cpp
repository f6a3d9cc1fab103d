#include "platform/print/tcpoutput.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <utility>

namespace platform::print {

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// What was written is delivered once the printer has it; waiting for a printer that
// keeps its side open must not cost the whole connect time-out per label.
constexpr milliseconds kDrainLimit{300};

UniqueFd connectWithin(const addrinfo& address, milliseconds limit) {
    UniqueFd socket(::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                             address.ai_protocol));
    if (!socket.valid())
        return {};
    if (::connect(socket.get(), address.ai_addr, address.ai_addrlen) != 0) {
        if (errno != EINPROGRESS || pollFor(socket.get(), POLLOUT, limit) <= 0)
            return {};
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return {};
    }
    const int flags = ::fcntl(socket.get(), F_GETFL);
    if (flags < 0 || ::fcntl(socket.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return {};
    return socket;
}

bool setSendTimeout(int socket, milliseconds limit) {
    timeval value{};
    value.tv_sec = static_cast<time_t>(limit.count() / 1000);
    value.tv_usec = static_cast<suseconds_t>((limit.count() % 1000) * 1000);
    return ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &value, sizeof value) == 0;
}

// Reads and drops what the printer sends back until it closes its side, so closing
// does not reset a connection whose last bytes the printer has not yet taken.
void drainUntilClosed(int socket, milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    char discard[4096];
    while (Clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (pollFor(socket, POLLIN, left) <= 0 || readSome(socket, discard, sizeof discard) <= 0)
            return;
    }
}

}  // namespace

TcpOutput::TcpOutput(QString host, quint16 port, milliseconds connectTimeout, milliseconds writeTimeout)
    : host_(std::move(host)), port_(port), connectTimeout_(connectTimeout), writeTimeout_(writeTimeout) {}

bool TcpOutput::open() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host_.toUtf8().constData(), QByteArray::number(port_).constData(), &hints, &found) != 0)
        return false;
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, ::freeaddrinfo);
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        UniqueFd socket = connectWithin(*address, connectTimeout_);
        if (socket.valid() && setSendTimeout(socket.get(), writeTimeout_)) {
            socket_ = std::move(socket);
            return true;
        }
    }
    return false;
}

bool TcpOutput::write(const QByteArray& data) { return socket_.valid() && writeAll(socket_.get(), data); }

bool TcpOutput::close() {
    if (socket_.valid() && ::shutdown(socket_.get(), SHUT_WR) == 0)
        drainUntilClosed(socket_.get(), std::min(kDrainLimit, connectTimeout_));
    return socket_.close();
}

}  // namespace platform::print
